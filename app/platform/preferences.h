#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <optional>

// The persisted key-value store of every setting and small piece of state: texts, 64-bit integers,
// reals, flags and lists of texts (structured values are stored as JSON text by their owners).
//
// Values change in memory at once; the file is rewritten atomically (write a temporary file, then
// rename) on the next turn of the event loop, or at once by `flush`. A file that cannot be read or
// parsed never stops the start: it is set aside beside the original and the store starts empty.
class Preferences : public QObject
{
    Q_OBJECT

public:
    enum class Kind { String, Int, Double, Bool, StringList };

    explicit Preferences(QString filePath, QObject* parent = nullptr);
    ~Preferences() override;

    // The process-wide store, opened once under the application-support folder.
    static Preferences& shared();
    // The file the shared store uses.
    static QString defaultFilePath();

    QString filePath() const { return _filePath; }
    // Where a corrupt file was set aside at open, or empty.
    QString setAsidePath() const { return _setAsidePath; }

    bool contains(const QString& key) const;
    // Keys in the store's order (sorted).
    QStringList keys() const;
    std::optional<Kind> kindOf(const QString& key) const;

    // Each reader gives nothing when the key is missing or holds a value of another kind.
    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    // The raw value (QString, qint64, double, bool or QStringList), or an invalid QVariant.
    QVariant value(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setBool(const QString& key, bool value);
    void setStringList(const QString& key, const QStringList& value);
    // Stores a QVariant of one of the five kinds; anything else is refused (false).
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void clear();

    // Writes pending changes now; false when the file could not be written (the old file stays).
    bool flush();

    // Test hook: the next writes stop half-way, as a crash would, and never replace the file.
    static void setInterruptWritesForTesting(bool interrupt);

Q_SIGNALS:
    void changed(const QString& key);

private:
    struct Entry {
        Kind kind;
        QVariant value;
    };

    void load();
    // The value under `key` when it is of `kind`, else null.
    const QVariant* find(const QString& key, Kind kind) const;
    void store(const QString& key, Kind kind, QVariant value);
    void scheduleFlush();
    QByteArray serialize() const;

    QString _filePath;
    QString _setAsidePath;
    QMap<QString, Entry> _values;
    bool _dirty = false;
    bool _flushScheduled = false;
};
