/*
 * Answers the "kelm/clipboard" method calls. handle dispatches on the method name to readFiles,
 * which returns the clipboard's existing local file paths as a list of strings, and to readImage,
 * which turns the clipboard picture into a bitmap block, puts a BMP file header in front and
 * returns the bytes tagged image/bmp. An unknown method gets notImplemented. A clipboard without
 * files gives an empty list, and one without a usable image gives a null value.
 */
#include "clipboard_channel.h"

#include "os/clipboard_dib.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QtEndian>

namespace ClipboardChannel {

QStringList ClipboardFilePaths(const QMimeData* data)
{
    QStringList paths;
    // Null mime data, or data without URLs, gives an empty list rather than an error.
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // Remote URLs have no local path and are skipped.
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        // Follows links: a link to a file counts, a dangling one or one to a folder does not.
        const QFileInfo info(path);
        if (!path.isEmpty() && info.exists() && info.isFile()) {
            paths.append(path);
        }
    }
    return paths;
}

QByteArray ClipboardImageAsBmp(const QByteArray& dib)
{
    // The block's first four bytes are its header size, so fewer than four cannot be turned into a
    // file.
    if (dib.size() < 4) {
        return {};
    }
    const quint32 headerSize = qFromLittleEndian<quint32>(dib.constData());
    QByteArray bmp(14, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Offset 2 holds the whole file size: a 40-byte header plus 2×2 pixels of 4 bytes is a 56-byte
    // block, so 70 is written.
    qToLittleEndian<quint32>(quint32(dib.size() + 14), bmp.data() + 2);
    // Offset 10 is where the pixels start, after both headers: 14 + 40 = 54 for blocks from
    // ClipboardDib. Bytes 6 to 9 stay zero.
    qToLittleEndian<quint32>(headerSize + 14, bmp.data() + 10);
    bmp.append(dib);
    return bmp;
}

namespace {

EncodableValue readFiles()
{
    EncodableList list;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard object is passed on as null mime data, which yields an empty list.
    for (const QString& path : ClipboardFilePaths(clipboard != nullptr ? clipboard->mimeData() : nullptr)) {
        list.emplace_back(path.toStdString());
    }
    return list;
}

EncodableValue readImage()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasImage()) {
        return {};
    }
    // fromImage returns empty for a null image, so the emptiness check below also covers an image
    // that could not be extracted.
    const QByteArray bmp = ClipboardImageAsBmp(ClipboardDib::fromImage(qvariant_cast<QImage>(data->imageData())));
    if (bmp.isEmpty()) {
        return {};
    }
    return EncodableMap{{EncodableValue("data"), EncodableValue(EncodableBytes(bmp.begin(), bmp.end()))},
                        {EncodableValue("mimeType"), EncodableValue("image/bmp")}};
}

} // namespace

MethodReply handle(const MethodCall& call)
{
    if (call.method == "readFiles") {
        return MethodReply::success(readFiles());
    }
    if (call.method == "readImage") {
        return MethodReply::success(readImage());
    }
    return MethodReply::notImplemented();
}

} // namespace ClipboardChannel
