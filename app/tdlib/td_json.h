#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// A value under a key was of a kind the accessor never converts ("@type" or a text that is not one).
class TdJsonTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Read accessors for decoded TDLib objects. A missing key, null, or a value of the wrong kind gives
// nothing; only `type` and `str` throw TdJsonTypeError, for a present value that is not a text.
// 64-bit ids come as numbers or as decimal texts; the integer accessors take both.
namespace TdJson {

std::optional<QString> type(const QJsonObject& o);
std::optional<QString> str(const QJsonObject& o, QLatin1String key);
std::optional<qint64> integer(const QJsonObject& o, QLatin1String key);
std::optional<qint64> int64(const QJsonObject& o, QLatin1String key);
std::optional<double> dbl(const QJsonObject& o, QLatin1String key);
std::optional<bool> boolean(const QJsonObject& o, QLatin1String key);
std::optional<QJsonObject> obj(const QJsonObject& o, QLatin1String key);
std::optional<QList<QJsonObject>> objects(const QJsonObject& o, QLatin1String key);
std::optional<QList<qint64>> int64Array(const QJsonObject& o, QLatin1String key);

// The conversions on a bare value, for callers that already hold one (list elements and so on).
std::optional<qint64> toInteger(const QJsonValue& v);
std::optional<double> toDouble(const QJsonValue& v);
std::optional<bool> toBoolean(const QJsonValue& v);

// The same with a plain C string key, which is how nearly every caller spells it.
inline std::optional<QString> str(const QJsonObject& o, const char* key) { return str(o, QLatin1String(key)); }
inline std::optional<qint64> integer(const QJsonObject& o, const char* key) { return integer(o, QLatin1String(key)); }
inline std::optional<qint64> int64(const QJsonObject& o, const char* key) { return int64(o, QLatin1String(key)); }
inline std::optional<double> dbl(const QJsonObject& o, const char* key) { return dbl(o, QLatin1String(key)); }
inline std::optional<bool> boolean(const QJsonObject& o, const char* key) { return boolean(o, QLatin1String(key)); }
inline std::optional<QJsonObject> obj(const QJsonObject& o, const char* key) { return obj(o, QLatin1String(key)); }
inline std::optional<QList<QJsonObject>> objects(const QJsonObject& o, const char* key) { return objects(o, QLatin1String(key)); }
inline std::optional<QList<qint64>> int64Array(const QJsonObject& o, const char* key) { return int64Array(o, QLatin1String(key)); }

} // namespace TdJson
