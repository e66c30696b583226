/*
 * Tests the small host channels that RegisterKelmChannels installs. Each call goes through a
 * MethodChannel on the registry's app side, and the reply is captured synchronously. A table of
 * rows gives the expected kind, code, message and value for each channel and method. Separate
 * tests cover the font list, the filtering of the clipboard's file URLs, and turning a clipboard
 * picture into a BMP file, including the static ClipboardImageAsBmp wrapping of a raw header
 * block.
 */
#include "channels/channel_registry.h"
#include "channels/method_channel.h"
#include "clipboard_channel.h"
#include "os/clipboard_dib.h"
#include "register_kelm_channels.h"

#include <gmock/gmock.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>

namespace {

class SmallChannels : public ::testing::Test
{
protected:
    // Registering in the constructor gives every test the full set of channels.
    SmallChannels() { RegisterKelmChannels(&registry); }

    MethodReply call(const std::string& channel, const std::string& method, EncodableValue arguments = {})
    {
        // Starts as an "unanswered" error, so a callback that never fires cannot look like a
        // success.
        MethodReply answer = MethodReply::error("unanswered", "");
        MethodChannel(registry.app(), channel).invokeMethod(method, std::move(arguments), [&answer](const MethodReply& r) {
            answer = r;
        });
        return answer;
    }

    ChannelRegistry registry;
};

using Kind = MethodReply::Kind;

// One expected reply. Empty code and message and a null value mean the reply carries none of them.
struct Row
{
    std::string channel;
    std::string method;
    EncodableValue arguments;
    Kind kind;
    std::string code;
    std::string message;
    EncodableValue value;
};

} // namespace

TEST_F(SmallChannels, RegistersInTheFixedOrder)
{
    // Compared as a whole vector, so both the set of channels and their order must match.
    EXPECT_EQ(registry.hostChannels(),
              (std::vector<std::string>{"kelm/clipboard", "kelm/fonts", "kelm/app_info", "kelm/app_icon",
                                        "kelm/native_translation", "kelm/system_picture_in_picture", "kelm/window"}));
}

TEST_F(SmallChannels, AnswerEveryMethodAsTheTablesSay)
{
    const EncodableValue info = EncodableMap{
        {EncodableValue("abis"), EncodableValue(EncodableList{EncodableValue("x86_64")})},
        {EncodableValue("version"), EncodableValue("2.0.1+26072015")},
        {EncodableValue("sdkInt"), EncodableValue(std::int32_t(0))},
    };
    // Mixes a string and an integer; the reply must echo the list unchanged, the non-string entry
    // included.
    const EncodableValue families = EncodableList{EncodableValue("Inter"), EncodableValue(std::int32_t(3))};
    // Method names are matched exactly, so "Info" is not implemented. setFullScreen succeeds while
    // no main window exists and changes nothing, and an unregistered channel answers like an
    // unknown method.
    const std::vector<Row> rows = {
        {"kelm/app_info", "info", {}, Kind::Success, "", "", info},
        {"kelm/app_info", "Info", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/app_icon", "isSupported", {}, Kind::Success, "", "", false},
        {"kelm/app_icon", "currentIcon", {}, Kind::Success, "", "", "default"},
        {"kelm/app_icon", "setIcon", "dark", Kind::Error, "unsupported_platform",
         "Alternate app icons are not supported on Windows", {}},
        {"kelm/app_icon", "icons", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/native_translation", "capabilities", {}, Kind::Success, "", "", EncodableList()},
        {"kelm/native_translation", "translate", EncodableMap{{EncodableValue("text"), EncodableValue("hi")}},
         Kind::Error, "unsupported_platform",
         "On-device translation is not available on Windows; use HTTP translation", {}},
        {"kelm/native_translation", "download", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/system_picture_in_picture", "isSupported", {}, Kind::Success, "", "", false},
        {"kelm/system_picture_in_picture", "enter", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/fonts", "normalizeFontFamilies", families, Kind::Success, "", "", families},
        {"kelm/fonts", "normalizeFontFamilies", {}, Kind::Success, "", "", EncodableList()},
        {"kelm/fonts", "reloadFonts", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/clipboard", "writeText", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/window", "isFullScreen", {}, Kind::Success, "", "", false},
        {"kelm/window", "setFullScreen", true, Kind::Success, "", "", {}}, // no main window: nothing to do
        {"kelm/window", "isFullScreen", {}, Kind::Success, "", "", false},
        {"kelm/window", "minimize", {}, Kind::NotImplemented, "", "", {}},
        {"kelm/account_backup", "list", {}, Kind::NotImplemented, "", "", {}}, // not registered yet
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channel + " " + row.method);
        const MethodReply reply = call(row.channel, row.method, row.arguments);
        EXPECT_EQ(reply.kind, row.kind);
        EXPECT_EQ(reply.code, row.code);
        EXPECT_EQ(reply.message, row.message);
        EXPECT_TRUE(reply.value == row.value);
        // No row, errors included, may carry details.
        EXPECT_TRUE(reply.details.isNull());
    }
}

TEST_F(SmallChannels, ListFontsGivesTheInstalledFamilies)
{
    const MethodReply reply = call("kelm/fonts", "listFonts");
    ASSERT_EQ(reply.kind, Kind::Success);
    const auto* names = reply.value.as<EncodableList>();
    ASSERT_NE(names, nullptr);
    // One entry per installed family, and each must be a string.
    EXPECT_EQ(names->size(), std::size_t(QFontDatabase::families().size()));
    for (const EncodableValue& name : *names) {
        ASSERT_NE(name.as<std::string>(), nullptr);
    }
}

TEST_F(SmallChannels, ReadFilesKeepsExistingFilesInClipboardOrder)
{
    QTemporaryDir dir;
    // A name with a space checks that the path survives the round trip through a file URL.
    const QString second = dir.filePath(QStringLiteral("b file.txt"));
    const QString first = dir.filePath(QStringLiteral("a.png"));
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    QFile::link(second, dir.filePath(QStringLiteral("link to file")));
    // A link to a missing target, so the link itself does not resolve to an existing file.
    QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling")));

    auto* data = new QMimeData;
    // The clipboard order is: the second file, a folder, a missing path, a dangling link, a web
    // URL, the first file and a link to a file. Only the second file, the first file and the link
    // remain, in clipboard order, and the link keeps its own path.
    data->setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder"))),
                   QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing"))),
                   QUrl::fromLocalFile(dir.filePath(QStringLiteral("dangling"))), QUrl(QStringLiteral("https://e.x/a")),
                   QUrl::fromLocalFile(first), QUrl::fromLocalFile(dir.filePath(QStringLiteral("link to file")))});
    // QClipboard takes ownership of the mime data, so the pointer is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    const MethodReply reply = call("kelm/clipboard", "readFiles");
    ASSERT_EQ(reply.kind, Kind::Success);
    EXPECT_TRUE(reply.value == EncodableValue(EncodableList{EncodableValue(second.toStdString()),
                                                            EncodableValue(first.toStdString()),
                                                            EncodableValue(dir.filePath(QStringLiteral("link to file")).toStdString())}));
    EXPECT_TRUE(call("kelm/clipboard", "readImage").value.isNull()) << "no picture among files";

    QGuiApplication::clipboard()->clear();
    // An empty clipboard gives an empty list, not a null value.
    EXPECT_TRUE(call("kelm/clipboard", "readFiles").value == EncodableValue(EncodableList()));
    EXPECT_TRUE(call("kelm/clipboard", "readImage").value.isNull());
}

TEST_F(SmallChannels, ReadImageGivesABmpFileOfTheClipboardPicture)
{
    // A 3x2 picture whose top-left pixel differs from the rest, so a flipped row order would show.
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixelColor(0, 0, QColor(200, 100, 50));
    QGuiApplication::clipboard()->setImage(picture);

    const MethodReply reply = call("kelm/clipboard", "readImage");
    ASSERT_EQ(reply.kind, Kind::Success);
    const auto* map = reply.value.as<EncodableMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->at(EncodableValue("mimeType")) == EncodableValue("image/bmp"));
    const auto* data = map->at(EncodableValue("data")).as<EncodableBytes>();
    ASSERT_NE(data, nullptr);
    const QByteArray bmp(reinterpret_cast<const char*>(data->data()), qsizetype(data->size()));
    // 54 bytes is the 14-byte file header plus the 40-byte info header.
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    // The file header fields: total size at offset 2, a zero reserved word at 6, the pixel-data
    // offset at 10, then the info header size at 14.
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 6), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 10), 54u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 14), 40u);
    // 3x2 pixels at 4 bytes each is 24 bytes, 78 in all; 32-bit rows need no padding.
    EXPECT_EQ(bmp.size(), 54 + 3 * 2 * 4);

    const QImage back = QImage::fromData(bmp, "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(3, 2));
    // The pixel read at 0,0 must still be the colour that was set there.
    EXPECT_EQ(QColor(back.pixel(0, 0)).name(), QStringLiteral("#c86432")) << "top row stays on top";
    EXPECT_EQ(QColor(back.pixel(2, 1)).name(), QStringLiteral("#0a141e"));
}

TEST(ClipboardImageAsBmp, OffsetIsTheBlocksOwnHeaderSizeOnly)
{
    // A 124-byte header with masks after it: the offset is 124 + 14, masks not counted.
    QByteArray block(124 + 12 + 4, '\0');
    qToLittleEndian<quint32>(124, block.data());
    const QByteArray bmp = ClipboardChannel::ClipboardImageAsBmp(block);
    // 14 + 124 gives 138; the 12 bytes of masks after the header do not move the offset.
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 10), 138u);
    // The total is the 140-byte block plus the 14-byte file header, 154.
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(block.size() + 14));
    // The block follows the file header byte for byte.
    EXPECT_EQ(bmp.mid(14), block);
    EXPECT_TRUE(ClipboardChannel::ClipboardImageAsBmp(QByteArray("abc")).isEmpty()) << "too short for a header";
    // A null image yields an empty block.
    EXPECT_TRUE(ClipboardDib::fromImage(QImage()).isEmpty());
}
