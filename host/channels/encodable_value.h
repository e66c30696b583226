#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;
using EncodableBytes = std::vector<std::uint8_t>;

// One value that crosses a channel: null, bool, 32/64-bit integer, double, UTF-8 string, byte list, list, map.
// The variant is held, not inherited: std::variant's own comparisons cannot be used on a recursive type.
class EncodableValue
{
public:
    using Base = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, EncodableBytes,
                              EncodableList, EncodableMap>;

    EncodableValue() = default;
    // Without this a literal would become a bool.
    EncodableValue(const char* text) : _v(std::string(text)) {}
    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, EncodableValue>
                                                      && std::is_constructible_v<Base, T&&>>>
    EncodableValue(T&& value) : _v(std::forward<T>(value))
    {
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(_v); }
    std::size_t index() const { return _v.index(); }

    template <typename T>
    const T* as() const
    {
        return std::get_if<T>(&_v);
    }

    const Base& base() const { return _v; }

private:
    Base _v;
};

// Kinds first (in the order of the variant), then the values; lists and maps element by element.
bool operator<(const EncodableValue& a, const EncodableValue& b);
bool operator==(const EncodableValue& a, const EncodableValue& b);
inline bool operator!=(const EncodableValue& a, const EncodableValue& b)
{
    return !(a == b);
}
