#pragma once

#include "binary_messenger.h"
#include "method_codec.h"

#include <functional>
#include <string>

// Sends events to the side that listens on one event channel. Cheap to copy; valid while the messenger lives.
class EventSink
{
public:
    EventSink(const BinaryMessenger* messenger, std::string channel);
    void success(const EncodableValue& event) const;
    void error(const std::string& code, const std::string& message, const EncodableValue& details = {}) const;
    void endOfStream() const;

private:
    const BinaryMessenger* _messenger;
    std::string _channel;
};

// A named stream of events. The listener opens it with the call "listen" and closes it with "cancel";
// each event then arrives on the same name as a reply envelope (an error envelope for an error event,
// the empty message for the end of the stream).
class EventChannel
{
public:
    using ListenHandler = std::function<MethodReply(const EncodableValue& arguments, const EventSink& sink)>;
    using CancelHandler = std::function<MethodReply(const EncodableValue& arguments)>;

    EventChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return _name; }

    // The side that produces the events.
    void setStreamHandler(ListenHandler onListen, CancelHandler onCancel);

    // The side that listens. `onError` gets error events and a failed "listen".
    void listen(EncodableValue arguments, std::function<void(const EncodableValue& event)> onEvent,
                std::function<void(const MethodReply& error)> onError = {}, std::function<void()> onDone = {});
    void cancel(EncodableValue arguments = {});

private:
    BinaryMessenger& _messenger;
    std::string _name;
};
