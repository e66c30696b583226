/*
 * Keeps typed settings in a sorted map held in memory and mirrors it to one JSON file. The
 * constructor loads the file; every setter goes through store, which updates the map, marks it
 * dirty and emits changed, and scheduleFlush folds any number of changes into one flush on the
 * next event-loop turn. flush serializes the whole map, never a difference, so load and serialize
 * must agree on the format: a version field and, per key, a one-member object named by the kind
 * tag.
 */
#include "platform/preferences.h"

#include "platform/app_paths.h"
#include "platform/kelm_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

namespace {

// Set only by setInterruptWritesForTesting; makes flush abandon its write half-way.
bool g_interruptWrites = false;

const QLatin1String kFormatKey("kelmPreferences");
const QLatin1String kValuesKey("values");

// The one-letter tag that names a value's kind in the file; load reads the same letters back.
QString kindTag(Preferences::Kind kind)
{
    switch (kind) {
    case Preferences::Kind::String:
        return QStringLiteral("s");
    case Preferences::Kind::Int:
        return QStringLiteral("i");
    case Preferences::Kind::Double:
        return QStringLiteral("d");
    case Preferences::Kind::Bool:
        return QStringLiteral("b");
    case Preferences::Kind::StringList:
        return QStringLiteral("l");
    }
    return {};
}

} // namespace

Preferences::Preferences(QString filePath, QObject* parent)
    : QObject(parent)
    , _filePath(std::move(filePath))
{
    load();
}

Preferences::~Preferences()
{
    // Writes changes still waiting for their scheduled flush; does nothing when nothing is dirty.
    flush();
}

Preferences& Preferences::shared()
{
    static Preferences* instance = new Preferences(defaultFilePath());
    return *instance;
}

QString Preferences::defaultFilePath()
{
    return AppPaths::supportDir() + QStringLiteral("/preferences.json");
}

void Preferences::load()
{
    QFile file(_filePath);
    // No file is a first start: the store starts empty and nothing is set aside.
    if (!file.exists()) {
        return;
    }
    QString problem;
    QJsonObject values;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        // Unparsable JSON, or a document lacking version 1 under "kelmPreferences" or an object
        // under "values", sets a problem and the file is set aside below.
        if (error.error != QJsonParseError::NoError) {
            problem = error.errorString();
        } else if (!doc.isObject() || doc.object().value(kFormatKey).toInt() != 1
                   || !doc.object().value(kValuesKey).isObject()) {
            problem = QStringLiteral("not a preferences file");
        } else {
            values = doc.object().value(kValuesKey).toObject();
        }
    }
    if (problem.isEmpty()) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            // Each entry must be an object with exactly one member, tag to value; a non-object
            // converts to an empty object and is skipped here.
            if (entry.size() != 1) {
                continue; // one unreadable entry loses only itself
            }
            const QString tag = entry.begin().key();
            const QJsonValue v = entry.begin().value();
            // Unknown tags, or a tag whose value has the wrong JSON type, drop the entry silently.
            if (tag == QLatin1String("s") && v.isString()) {
                _values.insert(it.key(), {Kind::String, v.toString()});
            } else if (tag == QLatin1String("i") && v.isString()) {
                bool ok = false;
                const qint64 n = v.toString().toLongLong(&ok);
                if (ok) {
                    _values.insert(it.key(), {Kind::Int, n});
                }
            } else if (tag == QLatin1String("d") && v.isDouble()) {
                _values.insert(it.key(), {Kind::Double, v.toDouble()});
            } else if (tag == QLatin1String("b") && v.isBool()) {
                _values.insert(it.key(), {Kind::Bool, v.toBool()});
            } else if (tag == QLatin1String("l") && v.isArray()) {
                QStringList list;
                for (const QJsonValue& item : v.toArray()) {
                    list.append(item.toString());
                }
                _values.insert(it.key(), {Kind::StringList, list});
            }
        }
        return;
    }
    // The unreadable file is renamed to "<path>.corrupt-" plus a UTC timestamp to the millisecond,
    // so it survives beside the fresh file the next flush writes.
    _setAsidePath = _filePath + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QFile::rename(_filePath, _setAsidePath);
    KelmLog::component(QStringLiteral("Preferences"),
                       QStringLiteral("could not read %1 (%2); set aside as %3, starting empty")
                           .arg(_filePath, problem, _setAsidePath));
}

bool Preferences::contains(const QString& key) const
{
    return _values.contains(key);
}

QStringList Preferences::keys() const
{
    return _values.keys();
}

std::optional<Preferences::Kind> Preferences::kindOf(const QString& key) const
{
    const auto it = _values.constFind(key);
    if (it == _values.constEnd()) {
        return std::nullopt;
    }
    return it->kind;
}

const QVariant* Preferences::find(const QString& key, Kind kind) const
{
    const auto it = _values.constFind(key);
    // A value of another kind counts as missing, so getInt on a stored text gives nothing rather
    // than a conversion.
    return it == _values.constEnd() || it->kind != kind ? nullptr : &it->value;
}

std::optional<QString> Preferences::getString(const QString& key) const
{
    const QVariant* v = find(key, Kind::String);
    return v ? std::optional(v->toString()) : std::nullopt;
}

std::optional<qint64> Preferences::getInt(const QString& key) const
{
    const QVariant* v = find(key, Kind::Int);
    return v ? std::optional(v->toLongLong()) : std::nullopt;
}

std::optional<double> Preferences::getDouble(const QString& key) const
{
    const QVariant* v = find(key, Kind::Double);
    return v ? std::optional(v->toDouble()) : std::nullopt;
}

std::optional<bool> Preferences::getBool(const QString& key) const
{
    const QVariant* v = find(key, Kind::Bool);
    return v ? std::optional(v->toBool()) : std::nullopt;
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const
{
    const QVariant* v = find(key, Kind::StringList);
    return v ? std::optional(v->toStringList()) : std::nullopt;
}

QVariant Preferences::value(const QString& key) const
{
    const auto it = _values.constFind(key);
    return it == _values.constEnd() ? QVariant() : it->value;
}

void Preferences::setString(const QString& key, const QString& value)
{
    store(key, Kind::String, value);
}

void Preferences::setInt(const QString& key, qint64 value)
{
    store(key, Kind::Int, value);
}

void Preferences::setDouble(const QString& key, double value)
{
    store(key, Kind::Double, value);
}

void Preferences::setBool(const QString& key, bool value)
{
    store(key, Kind::Bool, value);
}

void Preferences::setStringList(const QString& key, const QStringList& value)
{
    store(key, Kind::StringList, value);
}

bool Preferences::setValue(const QString& key, const QVariant& value)
{
    // Int, LongLong and UInt all become the 64-bit Int kind; other types such as ULongLong or
    // float are refused and nothing changes.
    switch (value.typeId()) {
    case QMetaType::QString:
        setString(key, value.toString());
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        setInt(key, value.toLongLong());
        return true;
    case QMetaType::Double:
        setDouble(key, value.toDouble());
        return true;
    case QMetaType::Bool:
        setBool(key, value.toBool());
        return true;
    case QMetaType::QStringList:
        setStringList(key, value.toStringList());
        return true;
    default:
        return false;
    }
}

void Preferences::store(const QString& key, Kind kind, QVariant value)
{
    auto it = _values.find(key);
    // Same kind and equal value is a no-op with no write and no signal; 5 as Int over a stored
    // Double 5 still replaces it, since the kinds differ.
    if (it != _values.end() && it->kind == kind && it->value == value) {
        return;
    }
    _values.insert(key, {kind, std::move(value)});
    scheduleFlush();
    Q_EMIT changed(key);
}

void Preferences::remove(const QString& key)
{
    // A missing key emits nothing and schedules no write.
    if (_values.remove(key) > 0) {
        scheduleFlush();
        Q_EMIT changed(key);
    }
}

void Preferences::clear()
{
    const QStringList all = _values.keys();
    _values.clear();
    // Schedules a write even when the store was already empty; listeners get one changed per key
    // that was removed.
    scheduleFlush();
    for (const QString& key : all) {
        Q_EMIT changed(key);
    }
}

void Preferences::scheduleFlush()
{
    _dirty = true;
    // A flush already queued will serialize the latest map, so further changes before it runs only
    // set the dirty flag.
    if (_flushScheduled) {
        return;
    }
    _flushScheduled = true;
    // Tied to this object, so the queued flush is dropped if the store is destroyed first;
    // otherwise it runs on the next event-loop turn.
    QTimer::singleShot(0, this, [this] {
        _flushScheduled = false;
        flush();
    });
}

QByteArray Preferences::serialize() const
{
    QJsonObject values;
    for (auto it = _values.constBegin(); it != _values.constEnd(); ++it) {
        QJsonValue v;
        switch (it->kind) {
        case Kind::String:
            v = it->value.toString();
            break;
        case Kind::Int:
            // JSON numbers are doubles and hold integers exactly only up to 2^53, hence the text
            // form.
            v = QString::number(it->value.toLongLong()); // exact for all 64 bits
            break;
        case Kind::Double:
            v = it->value.toDouble();
            break;
        case Kind::Bool:
            v = it->value.toBool();
            break;
        case Kind::StringList:
            v = QJsonArray::fromStringList(it->value.toStringList());
            break;
        }
        values.insert(it.key(), QJsonObject{{kindTag(it->kind), v}});
    }
    QJsonObject root;
    root.insert(kFormatKey, 1);
    root.insert(kValuesKey, values);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool Preferences::flush()
{
    if (!_dirty) {
        return true;
    }
    QDir().mkpath(QFileInfo(_filePath).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        KelmLog::component(QStringLiteral("Preferences"),
                           QStringLiteral("cannot write %1: %2").arg(_filePath, file.errorString()));
        return false;
    }
    const QByteArray data = serialize();
    // The test hook writes half the bytes and then discards the temporary file; the target stays
    // as it was and _dirty stays set, so a later flush writes again.
    if (g_interruptWrites) {
        file.write(data.left(data.size() / 2));
        file.cancelWriting();
        return false;
    }
    file.write(data);
    if (!file.commit()) {
        KelmLog::component(QStringLiteral("Preferences"),
                           QStringLiteral("cannot write %1: %2").arg(_filePath, file.errorString()));
        return false;
    }
    _dirty = false;
    return true;
}

void Preferences::setInterruptWritesForTesting(bool interrupt)
{
    g_interruptWrites = interrupt;
}
