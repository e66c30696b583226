#pragma once

#include "theme/enum_names.h"

// The font of code spans and blocks, stored by value name under "monospaceFontChoice".
enum class AppMonospaceFontChoice {
    system,
    sfMono,
    menlo,
    monaco,
    courierNew,
    googleRobotoMono,
    googleSourceCodePro,
    googleJetBrainsMono,
    custom,
};

template <>
struct EnumNames<AppMonospaceFontChoice> {
    static constexpr std::array names{"system",           "sfMono",
                                      "menlo",            "monaco",
                                      "courierNew",       "googleRobotoMono",
                                      "googleSourceCodePro", "googleJetBrainsMono",
                                      "custom"};
};
