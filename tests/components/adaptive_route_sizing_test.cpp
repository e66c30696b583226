/*
 * Checks the bounds that AdaptiveRouteSizing derives from a window size for media routes and
 * sheets, and how AdaptiveBounds::fit clamps a content size into them; each table row pairs one
 * window with its expected bounds.
 */
#include "components/adaptive_route_sizing.h"

#include <gmock/gmock.h>

TEST(AdaptiveRouteSizing, MediaRouteBoundsFollowTheWindow)
{
    struct Row {
        const char* name;
        QSizeF window;
        qreal heightFraction;
        std::optional<qreal> maxWidth;
        AdaptiveBounds expected;
    };
    // The rows agree with a maximum width of 82 % of the window, raised to 480 and then cut to the
    // window width less 48, with the minimums lowered to the maximums: for 500 × 300, 410 becomes
    // 480 and then 452, and the minimum height drops to 300 × 0.8 = 240.
    const std::vector<Row> rows{
        {"default fraction", {1000, 800}, 0.86, std::nullopt, {420, 820, 320, 688}},
        {"max width 720", {1000, 800}, 0.8, 720.0, {420, 720, 320, 640}},
        {"max width 300 is raised to 480", {1000, 800}, 0.9, 300.0, {420, 480, 320, 720}},
        {"max width beyond the window is cut to W - 48", {1000, 800}, 0.8, 2000.0, {420, 952, 320, 640}},
        // Too small for the ranges (large interface scale): the upper bounds win.
        {"narrow window", {500, 300}, 0.8, std::nullopt, {420, 452, 240, 240}},
        {"tiny window", {400, 300}, 0.8, std::nullopt, {352, 352, 240, 240}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AdaptiveBounds b = AdaptiveRouteSizing::mediaRoute(row.window, row.heightFraction, row.maxWidth);
        EXPECT_DOUBLE_EQ(b.minWidth, row.expected.minWidth);
        EXPECT_DOUBLE_EQ(b.maxWidth, row.expected.maxWidth);
        EXPECT_DOUBLE_EQ(b.minHeight, row.expected.minHeight);
        EXPECT_DOUBLE_EQ(b.maxHeight, row.expected.maxHeight);
    }
}

TEST(AdaptiveRouteSizing, SheetKeepsItsMarginsAndFitsItsContent)
{
    // For a 1000 × 800 window the sheet may be 420 wide and 624 high; fit keeps smaller content as
    // it is and clamps larger content to those limits.
    const AdaptiveBounds b = AdaptiveRouteSizing::sheet({1000, 800});
    EXPECT_DOUBLE_EQ(b.maxWidth, 420);
    EXPECT_DOUBLE_EQ(b.maxHeight, 624);
    EXPECT_EQ(b.fit({300, 200}), QSizeF(300, 200));
    EXPECT_EQ(b.fit({0, 0}), QSizeF(420, 624)); // content without a size takes all it may
    EXPECT_EQ(b.fit({900, 900}), QSizeF(420, 624));
    EXPECT_DOUBLE_EQ(AdaptiveRouteSizing::sheet({400, 300}).maxWidth, 352);
}
