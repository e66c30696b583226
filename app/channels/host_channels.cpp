/*
 * Gives the application one shared way to reach the host: call turns a method call on a named
 * channel into a QFuture, invoke awaits that future as a coroutine, and events opens an event
 * stream. All three read the registry pointer that attach stores. Until attach has run, calls
 * finish at once with "not implemented" and events returns nullopt.
 */
#include "host_channels.h"

#include "channels/channel_registry.h"
#include "channels/method_channel.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <memory>

HostChannels& HostChannels::shared()
{
    static HostChannels channels;
    return channels;
}

void HostChannels::attach(ChannelRegistry* registry)
{
    _registry = registry;
}

QFuture<MethodReply> HostChannels::call(const QString& channel, const QString& method, const EncodableValue& arguments)
{
    // The promise is shared so that the reply callback keeps it alive after call has returned.
    auto promise = std::make_shared<QPromise<MethodReply>>();
    QFuture<MethodReply> future = promise->future();
    promise->start();
    if (_registry == nullptr) {
        promise->addResult(MethodReply::notImplemented());
        promise->finish();
        return future;
    }
    MethodChannel(_registry->app(), channel.toStdString())
        .invokeMethod(method.toStdString(), arguments, [promise](const MethodReply& reply) {
            promise->addResult(reply);
            promise->finish();
        });
    return future;
}

QCoro::Task<MethodReply> HostChannels::invoke(QString channel, QString method, EncodableValue arguments)
{
    // The arguments are taken by value, so the coroutine frame holds its own copies while it
    // waits.
    co_return co_await call(channel, method, arguments);
}

std::optional<EventChannel> HostChannels::events(const QString& channel)
{
    if (_registry == nullptr) {
        return std::nullopt;
    }
    return EventChannel(_registry->app(), channel.toStdString());
}
