#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// One built-in table of texts by localization key, read from a JSON file compiled into the
// library (":/Kelm/L10n/strings/<tableKey>.json" for the app texts, ".../countries/<tableKey>.json"
// for country names). Each file is parsed once, on its first use; a table key with no file has
// no table, so adding a language is adding its files.
class StringTable
{
public:
    enum class Kind { App, Countries };

    // The table of a table key, or nullptr when no file names it. Safe from any thread.
    static const StringTable* find(Kind kind, const QString& tableKey);
    // Table keys that have a file, sorted.
    static QStringList tableKeys(Kind kind);
    // The resource path the table of a table key is read from.
    static QString resourcePath(Kind kind, const QString& tableKey);

    // The text of a key, or nullptr.
    const QString* text(const QString& key) const
    {
        const auto it = _texts.constFind(key);
        return it == _texts.constEnd() ? nullptr : &it.value();
    }
    const QHash<QString, QString>& texts() const { return _texts; }
    // True when the file says its translation is finished ("@@complete": true).
    bool isComplete() const { return _complete; }
    // Why the file could not be read, or empty.
    QString error() const { return _error; }

    // Parses one table file's bytes: a flat JSON object of key → text; names starting with "@" are
    // notes for translators, not texts. A broken file gives an empty table with `error` set.
    static StringTable parse(const QByteArray& json);

private:
    QHash<QString, QString> _texts;
    bool _complete = false;
    QString _error;
};
