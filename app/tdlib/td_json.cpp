/*
 * Implements the TDLib JSON accessors: each keyed accessor looks up its value and hands it to one
 * of the bare conversions, so numbers and decimal texts read alike. Only type and str go through a
 * helper that throws, for a present value that is not a text.
 */
#include "tdlib/td_json.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace TdJson {

namespace {

std::optional<QString> textOrThrow(const QJsonValue& v, QLatin1String key)
{
    // Missing and null give none rather than an error, so only a value of the wrong kind throws.
    if (v.isUndefined() || v.isNull()) {
        return std::nullopt;
    }
    if (!v.isString()) {
        throw TdJsonTypeError(std::string("TDLib field \"") + key.data() + "\" is not a text");
    }
    return v.toString();
}

} // namespace

std::optional<qint64> toInteger(const QJsonValue& v)
{
    if (v.isDouble()) {
        // Qt keeps integral JSON numbers as exact 64-bit integers; reals are truncated toward zero.
        const qint64 exact = v.toInteger(std::numeric_limits<qint64>::min());
        // The minimum doubles as the fallback value, so it is kept only when the double really
        // equals it; any other result means the number was not an exact integer and is truncated
        // below.
        if (exact != std::numeric_limits<qint64>::min() || v.toDouble() == static_cast<double>(exact)) {
            return exact;
        }
        const double d = std::trunc(v.toDouble());
        // The bounds are -2^63 and 2^63, so every accepted value fits qint64; 1e19, infinity or
        // NaN fail the test and give none.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            return static_cast<qint64>(d);
        }
        return std::nullopt;
    }
    if (v.isString()) {
        bool ok = false;
        // Only base-10 texts are taken; "12a" or an empty text give none.
        const qint64 n = v.toString().toLongLong(&ok, 10);
        if (ok) {
            return n;
        }
    }
    return std::nullopt;
}

std::optional<double> toDouble(const QJsonValue& v)
{
    if (v.isDouble()) {
        return v.toDouble();
    }
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        // A text that parses to infinity or NaN is refused; any finite decimal is accepted after
        // trimming.
        if (ok && std::isfinite(d)) {
            return d;
        }
    }
    return std::nullopt;
}

std::optional<bool> toBoolean(const QJsonValue& v)
{
    if (v.isBool()) {
        return v.toBool();
    }
    if (v.isDouble()) {
        // Any nonzero number is true, so 0.5 is true; texts such as "true" give none.
        return v.toDouble() != 0.0;
    }
    return std::nullopt;
}

std::optional<QString> type(const QJsonObject& o)
{
    return textOrThrow(o.value(QLatin1String("@type")), QLatin1String("@type"));
}

std::optional<QString> str(const QJsonObject& o, QLatin1String key)
{
    return textOrThrow(o.value(key), key);
}

std::optional<qint64> integer(const QJsonObject& o, QLatin1String key)
{
    return toInteger(o.value(key));
}

std::optional<qint64> int64(const QJsonObject& o, QLatin1String key)
{
    return toInteger(o.value(key));
}

std::optional<double> dbl(const QJsonObject& o, QLatin1String key)
{
    return toDouble(o.value(key));
}

std::optional<bool> boolean(const QJsonObject& o, QLatin1String key)
{
    return toBoolean(o.value(key));
}

std::optional<QJsonObject> obj(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isObject()) {
        return std::nullopt;
    }
    return v.toObject();
}

std::optional<QList<QJsonObject>> objects(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = v.toArray();
    QList<QJsonObject> result;
    result.reserve(array.size());
    for (const QJsonValue& item : array) {
        // Non-object elements are skipped, so the list can be shorter than the array; an empty
        // array gives an empty list, not none.
        if (item.isObject()) {
            result.append(item.toObject());
        }
    }
    return result;
}

std::optional<QList<qint64>> int64Array(const QJsonObject& o, QLatin1String key)
{
    const QJsonValue v = o.value(key);
    if (!v.isArray()) {
        return std::nullopt;
    }
    const QJsonArray array = v.toArray();
    QList<qint64> result;
    result.reserve(array.size());
    for (const QJsonValue& item : array) {
        // Elements that do not convert are dropped and the rest keep their order.
        if (const auto n = toInteger(item)) {
            result.append(*n);
        }
    }
    return result;
}

} // namespace TdJson
