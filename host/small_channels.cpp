/*
 * Gives fixed answers for four channels. app_info reports the architecture list, a version string
 * and an sdkInt of 0. app_icon, native_translation and picture_in_picture report their features as
 * unavailable, through false, an empty list or an unsupported_platform error. Each handler answers
 * notImplemented for any method it does not list.
 */
#include "small_channels.h"

namespace SmallChannels {

MethodReply appInfo(const MethodCall& call)
{
    if (call.method == "info") {
        return MethodReply::success(EncodableMap{
            {EncodableValue("abis"), EncodableValue(EncodableList{EncodableValue("x86_64")})},
            {EncodableValue("version"), EncodableValue("2.0.1+26072015")},
            {EncodableValue("sdkInt"), EncodableValue(std::int32_t(0))},
        });
    }
    return MethodReply::notImplemented();
}

MethodReply appIcon(const MethodCall& call)
{
    if (call.method == "isSupported") {
        // The query methods answer without error; only setIcon fails.
        return MethodReply::success(false);
    }
    if (call.method == "currentIcon") {
        return MethodReply::success("default");
    }
    if (call.method == "setIcon") {
        // The application reads this code as "feature unsupported"; the text is the one it expects.
        return MethodReply::error("unsupported_platform", "Alternate app icons are not supported on Windows");
    }
    return MethodReply::notImplemented();
}

MethodReply nativeTranslation(const MethodCall& call)
{
    if (call.method == "capabilities") {
        // An empty capability list answers the query successfully, while translate returns an
        // error.
        return MethodReply::success(EncodableList());
    }
    if (call.method == "translate") {
        return MethodReply::error("unsupported_platform",
                                  "On-device translation is not available on Windows; use HTTP translation");
    }
    return MethodReply::notImplemented();
}

MethodReply pictureInPicture(const MethodCall& call)
{
    if (call.method == "isSupported") {
        // Only the support query is answered; every other method is notImplemented.
        return MethodReply::success(false);
    }
    return MethodReply::notImplemented();
}

} // namespace SmallChannels
