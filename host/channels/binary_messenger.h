#pragma once

#include "encodable_value.h"

#include <functional>
#include <map>
#include <string>

using BinaryReply = std::function<void(const EncodableBytes& reply)>;
using BinaryHandler = std::function<void(const EncodableBytes& message, BinaryReply reply)>;

// One side's end of the channels: it answers messages sent from the other side on the channels it handles and
// sends messages to the other side. Each message is delivered at once on the sender's thread (the GUI thread);
// a handler may keep the reply and answer later, but only from the GUI thread.
class BinaryMessenger
{
public:
    BinaryMessenger() = default;
    BinaryMessenger(const BinaryMessenger&) = delete;
    BinaryMessenger& operator=(const BinaryMessenger&) = delete;

    // Replaces the channel's handler; an empty handler removes it.
    void setMessageHandler(const std::string& channel, BinaryHandler handler);
    bool hasHandler(const std::string& channel) const;

    // A channel nobody handles answers with the empty message. A reply that its handler drops unanswered
    // arrives as an error, so that no caller waits forever.
    void send(const std::string& channel, const EncodableBytes& message, BinaryReply reply = {}) const;

private:
    friend class ChannelRegistry;
    void deliver(const std::string& channel, const EncodableBytes& message, BinaryReply reply) const;

    BinaryMessenger* _peer = nullptr;
    std::map<std::string, BinaryHandler> _handlers;
};
