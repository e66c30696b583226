#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// Preferences keep enumerations by the name of their value. Each enumeration that is stored so
// specialises EnumNames with its names in declaration order.
template <typename E>
struct EnumNames;

template <typename E>
QString enumName(E value)
{
    const auto& names = EnumNames<E>::names;
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? QString::fromLatin1(names[index]) : QString();
}

// The value of that exact name (case matters, as the stored names are exact), or nothing.
template <typename E>
std::optional<E> enumFromName(QStringView name)
{
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == QLatin1String(names[i])) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}
