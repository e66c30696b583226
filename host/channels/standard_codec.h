#pragma once

#include "encodable_value.h"

#include <cstddef>
#include <optional>
#include <string>

// The standard message encoding: one type byte per value, little-endian numbers, sizes in 1, 3 or 5 bytes,
// doubles aligned to 8 bytes from the start of the message.
namespace StandardCodec {
EncodableBytes encode(const EncodableValue& value);
void write(EncodableBytes& out, const EncodableValue& value);

// The whole message must be one value; a truncated, malformed or over-long message gives nullopt and `error`.
std::optional<EncodableValue> decode(const EncodableBytes& message, std::string* error = nullptr);

// Reads one value at `pos` and advances it; false with `error` set when the bytes do not hold a value.
bool read(const EncodableBytes& message, std::size_t& pos, EncodableValue& value, std::string& error);
} // namespace StandardCodec
