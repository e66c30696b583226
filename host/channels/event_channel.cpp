/*
 * Builds event streams on top of method channels. The producer answers "listen" and "cancel"
 * through a MethodChannel handler on its own messenger and pushes events with EventSink as reply
 * envelopes sent to the peer on the same name. The listener installs a raw handler on that name on
 * its messenger, decodes each envelope into an event, an error or the end of the stream, and then
 * calls "listen". Producer and listener therefore sit on opposite ends of a registry.
 */
#include "event_channel.h"

#include "method_channel.h"

EventSink::EventSink(const BinaryMessenger* messenger, std::string channel)
    : _messenger(messenger), _channel(std::move(channel))
{
}

void EventSink::success(const EncodableValue& event) const
{
    _messenger->send(_channel, MethodCodec::encodeReply(MethodReply::success(event)));
}

void EventSink::error(const std::string& code, const std::string& message, const EncodableValue& details) const
{
    _messenger->send(_channel, MethodCodec::encodeReply(MethodReply::error(code, message, details)));
}

void EventSink::endOfStream() const
{
    // The empty message decodes as NotImplemented, which the listener treats as the end of the
    // stream.
    _messenger->send(_channel, {});
}

EventChannel::EventChannel(BinaryMessenger& messenger, std::string name) : _messenger(messenger), _name(std::move(name))
{
}

void EventChannel::setStreamHandler(ListenHandler onListen, CancelHandler onCancel)
{
    // A temporary channel is enough, because the handler lives in the messenger and captures only
    // the messenger pointer and name.
    MethodChannel calls(_messenger, _name);
    const BinaryMessenger* messenger = &_messenger;
    calls.setSyncHandler([onListen = std::move(onListen), onCancel = std::move(onCancel), messenger,
                          name = _name](const MethodCall& call) {
        if (call.method == "listen" && onListen) {
            return onListen(call.arguments, EventSink(messenger, name));
        }
        if (call.method == "cancel" && onCancel) {
            return onCancel(call.arguments);
        }
        // Without the matching handler, "listen" and "cancel" still succeed with a null value.
        if (call.method == "listen" || call.method == "cancel") {
            return MethodReply::success();
        }
        return MethodReply::notImplemented();
    });
}

void EventChannel::listen(EncodableValue arguments, std::function<void(const EncodableValue& event)> onEvent,
                          std::function<void(const MethodReply& error)> onError, std::function<void()> onDone)
{
    // Installed before "listen" is sent, because delivery is immediate and the producer may send
    // events from inside onListen.
    _messenger.setMessageHandler(_name, [onEvent, onError, onDone](const EncodableBytes& message, BinaryReply reply) {
        const MethodReply event = MethodCodec::decodeReply(message);
        if (event.kind == MethodReply::Kind::NotImplemented) {
            if (onDone) {
                onDone();
            }
        } else if (event.kind == MethodReply::Kind::Error) {
            if (onError) {
                onError(event);
            }
        } else if (onEvent) {
            onEvent(event.value);
        }
        // Answered with empty bytes; EventSink sends without a reply callback, so this answer only
        // satisfies ReplyOnce.
        reply({});
    });
    MethodChannel(_messenger, _name).invokeMethod("listen", std::move(arguments), [onError](const MethodReply& reply) {
        if (reply.kind != MethodReply::Kind::Success && onError) {
            // A not-implemented reply, as when nobody handles the name, becomes a not_listening
            // error.
            onError(reply.kind == MethodReply::Kind::Error
                        ? reply
                        : MethodReply::error("not_listening", "Nobody produces events on this channel."));
        }
    });
}

void EventChannel::cancel(EncodableValue arguments)
{
    // Removed first, so events the producer sends while handling "cancel" find no handler and are
    // dropped.
    _messenger.setMessageHandler(_name, {});
    MethodChannel(_messenger, _name).invokeMethod("cancel", std::move(arguments));
}
