#pragma once

#include "encodable_value.h"

#include <optional>
#include <string>

// A method call: the exact, case-sensitive method name and one argument value.
struct MethodCall
{
    std::string method;
    EncodableValue arguments;
};

// Exactly one of these answers every call.
struct MethodReply
{
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    EncodableValue value;   // success value
    std::string code;       // error code: lower-case words joined by underscores
    std::string message;    // error message: an English sentence
    EncodableValue details; // error details, null when none

    static MethodReply success(EncodableValue value = {});
    static MethodReply error(std::string code, std::string message, EncodableValue details = {});
    static MethodReply notImplemented();
};

// The standard method encoding: a call is the name then the argument; a reply is an envelope
// (0 and the value, or 1 and code, message, details); the empty message means "not implemented".
namespace MethodCodec {
EncodableBytes encodeCall(const MethodCall& call);
std::optional<MethodCall> decodeCall(const EncodableBytes& message, std::string* error = nullptr);

EncodableBytes encodeReply(const MethodReply& reply);
// A reply that cannot be decoded becomes an error reply with the code "malformed_reply".
MethodReply decodeReply(const EncodableBytes& message);
} // namespace MethodCodec
