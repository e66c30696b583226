/*
 * Checks how the saved main-window rectangle is encoded, decoded, chosen and stored. initialRect
 * takes the optional stored bytes, the screen rectangles and a DPI scale, and returns either the
 * stored rectangle or a scaled default. PlacementStore keeps the bytes on disk as given, so every
 * validity check happens in initialRect.
 */
#include "os/placement_store.h"
#include "os/window_placement.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace {
const QList<QRect> kOneScreen{QRect(0, 0, 1920, 1080)};
const QRect kDefault96(10, 10, 1280, 720);
} // namespace

TEST(WindowPlacement, ChoosesTheStoredRectangleOnlyWhenUsable)
{
    struct Row
    {
        const char* name;
        std::optional<QByteArray> stored;
        QList<QRect> screens;
        double scale;
        QRect expected;
    };
    // A 16-byte record that passes every check; several rows below build broken records from it.
    const QByteArray good = WindowPlacement::encode(QRect(100, 50, 900, 600));
    // The default is kDefault96 times the scale, truncated: at 1.25, 10 gives 12.5, so 12, and
    // 1280×720 gives 1600×900. A stored rectangle is checked against the unscaled 720×480 minimum
    // and returned unscaled, as the 144 DPI row shows. Only exactly 16 bytes are read. "Right
    // before left" moves the record's second half to the front and zero-fills the rest. A
    // rectangle that touches any screen, even partly, is kept.
    const std::vector<Row> rows = {
        {"first start at 96 DPI", std::nullopt, kOneScreen, 1.0, kDefault96},
        {"first start at 144 DPI", std::nullopt, kOneScreen, 1.5, QRect(15, 15, 1920, 1080)},
        {"first start at 120 DPI truncates", std::nullopt, kOneScreen, 1.25, QRect(12, 12, 1600, 900)},
        {"usable record", good, kOneScreen, 1.0, QRect(100, 50, 900, 600)},
        {"719 wide is ignored", WindowPlacement::encode(QRect(0, 0, 719, 600)), kOneScreen, 1.0, kDefault96},
        {"479 high is ignored", WindowPlacement::encode(QRect(0, 0, 900, 479)), kOneScreen, 1.0, kDefault96},
        {"exactly 720×480 is used", WindowPlacement::encode(QRect(5, 6, 720, 480)), kOneScreen, 1.0, QRect(5, 6, 720, 480)},
        {"720×480 is used unscaled at 144 DPI", WindowPlacement::encode(QRect(5, 6, 720, 480)), kOneScreen, 1.5,
         QRect(5, 6, 720, 480)},
        {"15 bytes", good.left(15), kOneScreen, 1.0, kDefault96},
        {"17 bytes", good + QByteArray(1, '\0'), kOneScreen, 1.0, kDefault96},
        {"empty file", QByteArray(), kOneScreen, 1.0, kDefault96},
        {"right before left", WindowPlacement::encode(QRect(0, 0, 900, 600)).mid(8) + QByteArray(8, '\0'), kOneScreen,
         1.0, kDefault96},
        {"off every screen", WindowPlacement::encode(QRect(3000, 100, 900, 600)), kOneScreen, 1.0, kDefault96},
        {"on the second screen", WindowPlacement::encode(QRect(2000, 100, 900, 600)),
         {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}, 1.0, QRect(2000, 100, 900, 600)},
        {"partly on a screen", WindowPlacement::encode(QRect(-800, -500, 900, 600)), kOneScreen, 1.0,
         QRect(-800, -500, 900, 600)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WindowPlacement::initialRect(row.stored, row.screens, row.scale), row.expected);
    }
}

TEST(WindowPlacement, RecordIsFourLittleEndianEdges)
{
    // The expected hex fixes the byte layout, so changing the encoding makes records written
    // earlier unreadable.
    const QByteArray record = WindowPlacement::encode(QRect(-2, 3, 800, 600));
    EXPECT_EQ(record.toHex(), QByteArray("feffffff030000001e0300005b020000"));
    EXPECT_EQ(WindowPlacement::decode(record), QRect(-2, 3, 800, 600));
}

TEST(WindowPlacement, MinimumSizeScalesWithDpi)
{
    // The 720×480 minimum scales with DPI: 1.25 gives 900×600 and 1.5 gives 1080×720.
    EXPECT_EQ(WindowPlacement::minimumSize(1.0), QSize(720, 480));
    EXPECT_EQ(WindowPlacement::minimumSize(120 / 96.0), QSize(900, 600));
    EXPECT_EQ(WindowPlacement::minimumSize(1.5), QSize(1080, 720));
}

TEST(PlacementStore, KeepsTheRawBytes)
{
    QTemporaryDir dir;
    // The nested folders don't exist yet in the fresh temporary directory, so write is expected to
    // create them, and read gives nullopt before any write.
    const PlacementStore store(dir.filePath(QStringLiteral("Kelm/Window/Placement")));
    EXPECT_FALSE(store.read().has_value());
    const QByteArray record = WindowPlacement::encode(QRect(1, 2, 800, 600));
    store.write(record);
    EXPECT_EQ(store.read(), record);
}
