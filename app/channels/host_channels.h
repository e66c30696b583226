#pragma once

#include "channels/event_channel.h"
#include "channels/method_codec.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QString>

class ChannelRegistry;

// The application's only way to the host program: method calls and event streams on named channels.
// Without a host (tests, tools) every call answers "not implemented", the way an unknown channel does.
class HostChannels
{
public:
    static HostChannels& shared();

    // Set once by the entry; the host's registry outlives the application.
    void attach(ChannelRegistry* registry);
    ChannelRegistry* registry() const { return _registry; }

    // One call; the future holds its one reply. Call from the GUI thread.
    QFuture<MethodReply> call(const QString& channel, const QString& method, const EncodableValue& arguments = {});
    QCoro::Task<MethodReply> invoke(QString channel, QString method, EncodableValue arguments = {});

    // An event stream of the host; nullopt without a host.
    std::optional<EventChannel> events(const QString& channel);

private:
    ChannelRegistry* _registry = nullptr;
};
