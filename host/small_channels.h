#pragma once

#include "channels/method_codec.h"

// The channels whose answers are fixed: what this build is, and the features it does not have.
namespace SmallChannels {
inline constexpr char kAppInfo[] = "kelm/app_info";
inline constexpr char kAppIcon[] = "kelm/app_icon";
inline constexpr char kNativeTranslation[] = "kelm/native_translation";
inline constexpr char kPictureInPicture[] = "kelm/system_picture_in_picture";

MethodReply appInfo(const MethodCall& call);
MethodReply appIcon(const MethodCall& call);
MethodReply nativeTranslation(const MethodCall& call);
MethodReply pictureInPicture(const MethodCall& call);
} // namespace SmallChannels
