#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// The saved window rectangle: 16 bytes, left, top, right, bottom as signed 32-bit little-endian integers,
// in physical pixels, exactly as the placement record of the Windows build stores it.
namespace WindowPlacement {
QByteArray encode(const QRect& rect);
// Nothing unless the record is exactly 16 bytes and describes a rectangle of positive size.
std::optional<QRect> decode(const QByteArray& record);

// The rectangle to open at: the stored one, exactly as stored, when it is at least 720×480 and lies on one of
// `screens` (all physical pixels); else (10, 10) with 1280×720, each scaled by `defaultScale` (DPI / 96) and
// truncated toward zero.
QRect initialRect(const std::optional<QByteArray>& stored, const QList<QRect>& screens, double defaultScale);

// The smallest size the window may be given: 720×480 scaled by `scale`, truncated toward zero.
QSize minimumSize(double scale);
} // namespace WindowPlacement
