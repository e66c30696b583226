#pragma once

#include "channels/encodable_value.h"

#include <QVariant>

// Between channel values and Qt's: strings are UTF-8 on the channel, byte lists are QByteArray,
// maps become QVariantMap (keys that are not strings are written as text).
namespace VariantConvert {
QVariant toVariant(const EncodableValue& value);
// A value Qt holds that the channel encoding has no kind for becomes null.
EncodableValue fromVariant(const QVariant& value);
} // namespace VariantConvert
