/*
 * Reads and writes the standard message encoding. write appends one value recursively as a type
 * byte and then its payload. Reader parses one value at a position shared with the caller and
 * fails with a reason and the byte offset. Each length is checked against the bytes that remain
 * before anything is copied or reserved, and nesting depth is capped.
 */
#include "standard_codec.h"

#include <cstring>

namespace {

// A type byte outside this set makes the reader fail with "unknown value type".
enum Type : std::uint8_t {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Uint8List = 8,
    List = 12,
    Map = 13,
};

// A hostile message of nested lists must not exhaust the stack.
constexpr int kMaxDepth = 200;

// Copies the value's bytes in the order they lie in memory.
template <typename T>
void putLittle(EncodableBytes& out, T value)
{
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void putSize(EncodableBytes& out, std::size_t size)
{
    // For example, 300 is written as the marker 254 and two bytes, and 70000 as 255 and four
    // bytes.
    if (size < 254) {
        out.push_back(static_cast<std::uint8_t>(size));
    } else if (size <= 0xffff) {
        out.push_back(254);
        putLittle(out, static_cast<std::uint16_t>(size));
    } else {
        out.push_back(255);
        putLittle(out, static_cast<std::uint32_t>(size));
    }
}

void align(EncodableBytes& out, std::size_t to)
{
    // Because out holds the whole message so far, the padding aligns from the start of the
    // message.
    while (out.size() % to != 0) {
        out.push_back(0);
    }
}

class Reader
{
public:
    // Holds references to the caller's position and error, so a read advances the caller's
    // position even when it fails partway.
    Reader(const EncodableBytes& in, std::size_t& pos, std::string& error) : _in(in), _pos(pos), _error(error) {}

    bool value(EncodableValue& out, int depth)
    {
        // The top value has depth 0, and each list or map level adds one.
        if (depth > kMaxDepth) {
            return fail("nested too deeply");
        }
        std::uint8_t type = 0;
        if (!byte(type)) {
            return false;
        }
        switch (type) {
        case Null: out = EncodableValue(); return true;
        case True: out = true; return true;
        case False: out = false; return true;
        case Int32: return number<std::int32_t>(out);
        case Int64: return number<std::int64_t>(out);
        // A top-level double is the type byte, 7 zero bytes to reach offset 8, and then 8 bytes:
        // 16 in all.
        case Float64: return alignTo(8) && number<double>(out);
        case String: {
            std::size_t n = 0;
            if (!size(n) || !need(n)) {
                return false;
            }
            out = std::string(reinterpret_cast<const char*>(_in.data() + _pos), n);
            _pos += n;
            return true;
        }
        case Uint8List: {
            std::size_t n = 0;
            if (!size(n) || !need(n)) {
                return false;
            }
            out = EncodableBytes(_in.begin() + _pos, _in.begin() + _pos + n);
            _pos += n;
            return true;
        }
        case List: {
            std::size_t n = 0;
            // Every element takes at least one byte, so a count beyond the rest is a lie.
            if (!size(n) || !need(n)) {
                return false;
            }
            EncodableList list;
            list.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                EncodableValue item;
                if (!value(item, depth + 1)) {
                    return false;
                }
                list.push_back(std::move(item));
            }
            out = std::move(list);
            return true;
        }
        case Map: {
            std::size_t n = 0;
            // Each entry needs at least a key byte and a value byte, so with 10 bytes left at most
            // 5 entries pass.
            if (!size(n) || n > (_in.size() - _pos) / 2) {
                return fail("truncated");
            }
            EncodableMap map;
            for (std::size_t i = 0; i < n; ++i) {
                EncodableValue key;
                EncodableValue item;
                if (!value(key, depth + 1) || !value(item, depth + 1)) {
                    return false;
                }
                // A repeated key keeps the value read last.
                map.insert_or_assign(std::move(key), std::move(item));
            }
            out = std::move(map);
            return true;
        }
        default: return fail("unknown value type " + std::to_string(type));
        }
    }

private:
    bool fail(const std::string& why)
    {
        _error = why + " at byte " + std::to_string(_pos);
        return false;
    }
    // Compares against the remainder instead of adding to _pos, so a huge n cannot overflow; _pos
    // never passes the end.
    bool need(std::size_t n) { return n <= _in.size() - _pos ? true : fail("truncated"); }
    bool byte(std::uint8_t& b)
    {
        if (!need(1)) {
            return false;
        }
        b = _in[_pos++];
        return true;
    }
    template <typename T>
    bool little(T& v)
    {
        if (!need(sizeof(T))) {
            return false;
        }
        std::memcpy(&v, _in.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return true;
    }
    template <typename T>
    bool number(EncodableValue& out)
    {
        T v{};
        if (!little(v)) {
            return false;
        }
        out = v;
        return true;
    }
    bool alignTo(std::size_t to)
    {
        // At position 1 the pad is 7; at position 8 it is 0.
        const std::size_t pad = (to - _pos % to) % to;
        if (!need(pad)) {
            return false;
        }
        _pos += pad;
        return true;
    }
    bool size(std::size_t& n)
    {
        std::uint8_t first = 0;
        if (!byte(first)) {
            return false;
        }
        // A first byte below 254 is the size itself; 254 announces two more bytes, and 255 four.
        if (first < 254) {
            n = first;
            return true;
        }
        if (first == 254) {
            std::uint16_t v = 0;
            if (!little(v)) {
                return false;
            }
            n = v;
            return true;
        }
        std::uint32_t v = 0;
        if (!little(v)) {
            return false;
        }
        n = v;
        return true;
    }

    const EncodableBytes& _in;
    std::size_t& _pos;
    std::string& _error;
};

} // namespace

namespace StandardCodec {

// Writing has no failure path; every alternative of the variant is handled.
void write(EncodableBytes& out, const EncodableValue& value)
{
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.push_back(Null);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.push_back(v ? True : False);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out.push_back(Int32);
                putLittle(out, v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.push_back(Int64);
                putLittle(out, v);
            } else if constexpr (std::is_same_v<T, double>) {
                out.push_back(Float64);
                align(out, 8);
                putLittle(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.push_back(String);
                putSize(out, v.size());
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, EncodableBytes>) {
                out.push_back(Uint8List);
                putSize(out, v.size());
                out.insert(out.end(), v.begin(), v.end());
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.push_back(List);
                putSize(out, v.size());
                for (const EncodableValue& item : v) {
                    write(out, item);
                }
            } else {
                out.push_back(Map);
                putSize(out, v.size());
                for (const auto& [key, item] : v) {
                    write(out, key);
                    write(out, item);
                }
            }
        },
        value.base());
}

EncodableBytes encode(const EncodableValue& value)
{
    EncodableBytes out;
    write(out, value);
    return out;
}

bool read(const EncodableBytes& message, std::size_t& pos, EncodableValue& value, std::string& error)
{
    // A fresh Reader for each call, reading one value at depth 0.
    return Reader(message, pos, error).value(value, 0);
}

std::optional<EncodableValue> decode(const EncodableBytes& message, std::string* error)
{
    std::string why;
    std::size_t pos = 0;
    EncodableValue value;
    if (!read(message, pos, value, why)) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    }
    // One value must fill the message exactly; an extra byte is reported with the offset where it
    // starts.
    if (pos != message.size()) {
        if (error != nullptr) {
            *error = "trailing bytes at byte " + std::to_string(pos);
        }
        return std::nullopt;
    }
    return value;
}

} // namespace StandardCodec
