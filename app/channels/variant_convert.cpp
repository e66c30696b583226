/*
 * Converts values both ways between the channel's EncodableValue and QVariant. toVariant visits
 * the alternative the value holds, and fromVariant switches on the QVariant's type id. Both
 * recurse, so nested lists and maps convert element by element.
 */
#include "variant_convert.h"

#include <QVariantList>
#include <QVariantMap>

namespace VariantConvert {

QVariant toVariant(const EncodableValue& value)
{
    return std::visit(
        [](const auto& v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // An empty channel value becomes an invalid QVariant.
                return QVariant();
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return QVariant::fromValue(qint64(v));
            } else if constexpr (std::is_same_v<T, std::string>) {
                return QString::fromStdString(v);
            } else if constexpr (std::is_same_v<T, EncodableBytes>) {
                // The bytes are copied into a new QByteArray of the same size.
                return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                QVariantList list;
                for (const EncodableValue& item : v) {
                    list.append(toVariant(item));
                }
                return list;
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                QVariantMap map;
                for (const auto& [key, item] : v) {
                    // Each key is converted and then read as text, so an integer key 7 becomes
                    // "7". Two keys with the same text end in one entry, and the one inserted last
                    // wins.
                    map.insert(toVariant(key).toString(), toVariant(item));
                }
                return map;
            } else {
                // Any other alternative is stored in the QVariant as its own C++ type.
                return QVariant::fromValue(v);
            }
        },
        value.base());
}

EncodableValue fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::UChar:
    // Integer types of up to 32 bits become a 32-bit integer.
    case QMetaType::UShort: return std::int32_t(value.toInt());
    // UInt goes to 64 bits because its values above 2147483647 do not fit in 32 bits.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return std::int64_t(value.toLongLong());
    case QMetaType::Double:
    // Float is widened to double.
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QString: return value.toString().toStdString();
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return EncodableBytes(bytes.begin(), bytes.end());
    }
    case QMetaType::QVariantList:
    // A QStringList is read through toList as QString variants, so it becomes a list of strings.
    case QMetaType::QStringList: {
        EncodableList list;
        for (const QVariant& item : value.toList()) {
            list.push_back(fromVariant(item));
        }
        return list;
    }
    case QMetaType::QVariantMap:
    // A QVariantHash is also read through toMap, so its entries come out in key order.
    case QMetaType::QVariantHash: {
        EncodableMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            map.insert_or_assign(EncodableValue(it.key().toStdString()), fromVariant(it.value()));
        }
        return map;
    }
    // Any other type id, an invalid QVariant included, gives a default EncodableValue.
    default: return {};
    }
}

} // namespace VariantConvert
