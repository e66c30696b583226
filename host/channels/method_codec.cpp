/*
 * Implements the method encoding over StandardCodec. A call is two consecutive values, and a reply
 * is one envelope byte followed by one or three values. Decoding rejects anything that does not
 * use up the message exactly. decodeCall reports failure as nullopt with a reason; decodeReply
 * turns it into a malformed_reply error.
 */
#include "method_codec.h"

#include "standard_codec.h"

MethodReply MethodReply::success(EncodableValue value)
{
    MethodReply reply;
    reply.kind = Kind::Success;
    reply.value = std::move(value);
    return reply;
}

MethodReply MethodReply::error(std::string code, std::string message, EncodableValue details)
{
    MethodReply reply;
    reply.kind = Kind::Error;
    reply.code = std::move(code);
    reply.message = std::move(message);
    reply.details = std::move(details);
    return reply;
}

MethodReply MethodReply::notImplemented()
{
    // The default kind is NotImplemented, so a plain MethodReply is this case.
    return MethodReply();
}

namespace MethodCodec {

EncodableBytes encodeCall(const MethodCall& call)
{
    EncodableBytes out;
    StandardCodec::write(out, EncodableValue(call.method));
    StandardCodec::write(out, call.arguments);
    return out;
}

std::optional<MethodCall> decodeCall(const EncodableBytes& message, std::string* error)
{
    std::string why;
    std::size_t pos = 0;
    EncodableValue name;
    MethodCall call;
    // Each branch runs only if the earlier steps passed; a failed read has already put its reason
    // in why.
    if (!StandardCodec::read(message, pos, name, why)) {
        // fall through to the report below
    } else if (name.as<std::string>() == nullptr) {
        why = "method name is not a string";
    } else if (!StandardCodec::read(message, pos, call.arguments, why)) {
        // reported below
    } else if (pos != message.size()) {
        why = "trailing bytes after the arguments";
    } else {
        call.method = *name.as<std::string>();
        return call;
    }
    if (error != nullptr) {
        *error = why;
    }
    return std::nullopt;
}

EncodableBytes encodeReply(const MethodReply& reply)
{
    EncodableBytes out;
    switch (reply.kind) {
    case MethodReply::Kind::NotImplemented:
        // Encodes as the empty message.
        break;
    case MethodReply::Kind::Success:
        // A success with a null value encodes as the two bytes 0 and 0.
        out.push_back(0);
        StandardCodec::write(out, reply.value);
        break;
    case MethodReply::Kind::Error:
        out.push_back(1);
        StandardCodec::write(out, EncodableValue(reply.code));
        StandardCodec::write(out, EncodableValue(reply.message));
        StandardCodec::write(out, reply.details);
        break;
    }
    return out;
}

MethodReply decodeReply(const EncodableBytes& message)
{
    if (message.empty()) {
        return MethodReply::notImplemented();
    }
    std::string why;
    // Starts after the envelope byte; a double in the value aligns from the message start, which
    // is how encodeReply wrote it.
    std::size_t pos = 1;
    if (message[0] == 0) {
        EncodableValue value;
        if (StandardCodec::read(message, pos, value, why) && pos == message.size()) {
            return MethodReply::success(std::move(value));
        }
    } else if (message[0] == 1) {
        EncodableValue code;
        EncodableValue text;
        EncodableValue details;
        // The error message may be null, which becomes an empty string; the code must be a string.
        if (StandardCodec::read(message, pos, code, why) && StandardCodec::read(message, pos, text, why)
            && StandardCodec::read(message, pos, details, why) && pos == message.size() && code.as<std::string>()
            && (text.as<std::string>() || text.isNull())) {
            return MethodReply::error(*code.as<std::string>(), text.isNull() ? std::string() : *text.as<std::string>(),
                                      std::move(details));
        }
    } else {
        why = "unknown reply envelope " + std::to_string(message[0]);
    }
    // Reads can all succeed while a later check fails, such as trailing bytes or a non-string
    // code, leaving why empty.
    if (why.empty()) {
        why = "malformed reply envelope";
    }
    return MethodReply::error("malformed_reply", "The reply could not be decoded: " + why + ".");
}

} // namespace MethodCodec
