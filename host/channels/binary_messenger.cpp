/*
 * Routes raw messages between the two messengers that ChannelRegistry joins. send hands a message
 * to the peer's deliver, which looks up the channel's handler. The reply is wrapped in a shared
 * ReplyOnce, so it is answered at most once, and with a no_reply error if every copy of the
 * callback is destroyed unanswered.
 */
#include "binary_messenger.h"

#include "method_codec.h"

#include <memory>

namespace {

// Answers exactly once: a second answer is dropped, no answer at all becomes an error when the last copy goes.
class ReplyOnce
{
public:
    explicit ReplyOnce(BinaryReply reply) : _reply(std::move(reply)) {}
    ~ReplyOnce()
    {
        // An empty reply callback means the sender wants no answer, so none is made.
        if (!_answered && _reply) {
            _reply(MethodCodec::encodeReply(
                MethodReply::error("no_reply", "The channel's handler dropped the call without answering.")));
        }
    }
    void answer(const EncodableBytes& bytes)
    {
        if (_answered) {
            return;
        }
        _answered = true;
        if (_reply) {
            _reply(bytes);
        }
    }

private:
    BinaryReply _reply;
    bool _answered = false;
};

} // namespace

void BinaryMessenger::setMessageHandler(const std::string& channel, BinaryHandler handler)
{
    if (handler) {
        _handlers[channel] = std::move(handler);
    } else {
        _handlers.erase(channel);
    }
}

bool BinaryMessenger::hasHandler(const std::string& channel) const
{
    return _handlers.count(channel) != 0;
}

void BinaryMessenger::send(const std::string& channel, const EncodableBytes& message, BinaryReply reply) const
{
    // With no peer the reply is the empty message, which the method encoding reads as "not
    // implemented".
    if (_peer == nullptr) {
        if (reply) {
            reply({});
        }
        return;
    }
    _peer->deliver(channel, message, std::move(reply));
}

void BinaryMessenger::deliver(const std::string& channel, const EncodableBytes& message, BinaryReply reply) const
{
    const auto found = _handlers.find(channel);
    if (found == _handlers.end()) {
        if (reply) {
            reply({});
        }
        return;
    }
    // A copy, so that a handler may replace itself while it runs.
    const BinaryHandler handler = found->second;
    // Shared so the reply lambda can be copied and kept by the handler; the ReplyOnce destructor
    // runs only when the last copy goes, for example when the handler returns without keeping or
    // answering it.
    auto once = std::make_shared<ReplyOnce>(std::move(reply));
    handler(message, [once](const EncodableBytes& bytes) { once->answer(bytes); });
}
