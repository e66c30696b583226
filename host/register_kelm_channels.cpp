#include "register_kelm_channels.h"

#include "channels/channel_registry.h"
#include "channels/method_channel.h"
#include "clipboard_channel.h"
#include "fonts_channel.h"
#include "small_channels.h"
#include "window_channel.h"

#include <memory>

namespace {

void add(ChannelRegistry* registry, const char* name, std::function<MethodReply(const MethodCall&)> handler)
{
    MethodChannel(registry->host(), name).setSyncHandler(std::move(handler));
    registry->noteHostChannel(name);
}

} // namespace

void RegisterKelmChannels(ChannelRegistry* registry)
{
    if (registry == nullptr) {
        return;
    }
    add(registry, ClipboardChannel::kName, ClipboardChannel::handle);
    add(registry, FontsChannel::kName, FontsChannel::handle);
    add(registry, SmallChannels::kAppInfo, SmallChannels::appInfo);
    add(registry, SmallChannels::kAppIcon, SmallChannels::appIcon);
    add(registry, SmallChannels::kNativeTranslation, SmallChannels::nativeTranslation);
    // "kelm/account_backup" comes here once the session backup store exists.
    add(registry, SmallChannels::kPictureInPicture, SmallChannels::pictureInPicture);
    // The full-screen state is the process's: one for the registry's whole life.
    auto window = std::make_shared<WindowChannel>();
    add(registry, WindowChannel::kName, [window](const MethodCall& call) { return window->handle(call); });
    // The voice recorder, the tray and the call media host register here, in that order, as they arrive.
}
