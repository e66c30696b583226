#pragma once

#include "channels/method_codec.h"

// "kelm/fonts": the installed font families (fontconfig's, through Qt's font database).
namespace FontsChannel {
inline constexpr char kName[] = "kelm/fonts";

MethodReply handle(const MethodCall& call);
} // namespace FontsChannel
