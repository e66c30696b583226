/*
 * Wraps a BinaryMessenger channel in the method encoding. Incoming bytes are decoded into a
 * MethodCall before the handler sees them, and its MethodReply is encoded back. Outgoing calls are
 * encoded, and their reply bytes are decoded for the caller.
 */
#include "method_channel.h"

MethodChannel::MethodChannel(BinaryMessenger& messenger, std::string name)
    : _messenger(messenger), _name(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodHandler handler)
{
    if (!handler) {
        _messenger.setMessageHandler(_name, {});
        return;
    }
    _messenger.setMessageHandler(_name, [handler = std::move(handler)](const EncodableBytes& message, BinaryReply reply) {
        std::string why;
        const std::optional<MethodCall> call = MethodCodec::decodeCall(message, &why);
        if (!call) {
            reply(MethodCodec::encodeReply(
                MethodReply::error("malformed_call", "The method call could not be decoded: " + why + ".")));
            return;
        }
        // The result copies the raw reply, so the handler may answer later; a second answer is
        // dropped by the messenger.
        handler(*call, [reply](MethodReply answer) { reply(MethodCodec::encodeReply(answer)); });
    });
}

void MethodChannel::setSyncHandler(std::function<MethodReply(const MethodCall& call)> handler)
{
    setMethodCallHandler([handler = std::move(handler)](const MethodCall& call, MethodResult result) {
        // The handler's return value is sent at once, so it cannot defer its answer.
        result(handler(call));
    });
}

void MethodChannel::invokeMethod(const std::string& method, EncodableValue arguments,
                                 std::function<void(const MethodReply& reply)> onReply) const
{
    BinaryReply binary;
    // Without onReply the binary reply stays empty, so no answer is encoded on the other side.
    if (onReply) {
        binary = [onReply = std::move(onReply)](const EncodableBytes& bytes) { onReply(MethodCodec::decodeReply(bytes)); };
    }
    _messenger.send(_name, MethodCodec::encodeCall({method, std::move(arguments)}), std::move(binary));
}
