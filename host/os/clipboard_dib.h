#pragma once

#include <QByteArray>

class QImage;

// The clipboard's device-independent bitmap of the Windows build: X11 and Wayland clipboards offer encoded
// images, so the picture is laid out as that memory block would be: a 40-byte header and bottom-up 32-bit
// BGRA rows (the alpha byte kept as the desktop offers it).
namespace ClipboardDib {
// Empty for a null image.
QByteArray fromImage(const QImage& image);
} // namespace ClipboardDib
