#pragma once

#include "channels/method_codec.h"

#include <QByteArray>
#include <QStringList>

class QMimeData;

// "kelm/clipboard": the files and the picture on the clipboard.
namespace ClipboardChannel {
inline constexpr char kName[] = "kelm/clipboard";

MethodReply handle(const MethodCall& call);

// The local paths in the clipboard's file list that name existing regular files, in clipboard order.
QStringList ClipboardFilePaths(const QMimeData* data);
// A BMP file: a 14-byte file header, then the bitmap block unchanged; the pixel offset is the block's own
// header size plus 14. Empty when the block is too short to hold a header size.
QByteArray ClipboardImageAsBmp(const QByteArray& dib);
} // namespace ClipboardChannel
