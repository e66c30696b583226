/*
 * Builds an uncompressed 32-bit bitmap block from a QImage: a 40-byte header, then the pixel rows
 * with the bottom row first.
 */
#include "clipboard_dib.h"

#include <QImage>
#include <QtEndian>

namespace {
constexpr int kHeaderSize = 40;

template <typename T>
void put(QByteArray& out, qsizetype at, T value)
{
    qToLittleEndian(value, out.data() + at);
}
} // namespace

namespace ClipboardDib {

QByteArray fromImage(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    // Converting to ARGB32 turns each pixel into one QRgb, so rows can be copied pixel by pixel
    // whatever the source format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    // Four bytes per pixel need no row padding: a 3-pixel row is 12 bytes, already a multiple of
    // four.
    const qsizetype rowBytes = qsizetype(width) * 4;
    // The block is zero-filled, so header fields that are not written, such as the colour counts,
    // stay zero.
    QByteArray block(kHeaderSize + rowBytes * height, '\0');
    put<quint32>(block, 0, kHeaderSize);
    put<qint32>(block, 4, width);
    put<qint32>(block, 8, height); // positive: rows go bottom-up
    put<quint16>(block, 12, 1);    // planes
    put<quint16>(block, 14, 32);   // bits per pixel
    put<quint32>(block, 16, 0);    // uncompressed
    put<quint32>(block, 20, quint32(rowBytes * height));
    put<qint32>(block, 24, 2835); // 72 DPI in pixels per metre
    put<qint32>(block, 28, 2835);
    for (int y = 0; y < height; ++y) {
        // Block row y takes source row height - 1 - y; in a 3-row image, block row 0 is source row
        // 2.
        const auto* source = reinterpret_cast<const QRgb*>(argb.constScanLine(height - 1 - y));
        const qsizetype row = kHeaderSize + rowBytes * y;
        for (int x = 0; x < width; ++x) {
            put<quint32>(block, row + 4 * x, source[x]); // 0xAARRGGBB little-endian is B, G, R, A
        }
    }
    return block;
}

} // namespace ClipboardDib
