/*
 * Checks TdFileProgress: how fraction() and prefixFraction() treat missing, unknown and oversize
 * values, and how fromFile() reads a TDLib file object.
 */
#include "tdlib/td_file_progress.h"

#include <gmock/gmock.h>

#include <QJsonDocument>

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(TdFileProgress, Fractions)
{
    struct Row {
        const char* what;
        // Aggregate order of the fields: downloaded size, downloaded prefix size, total size,
        // active, completed.
        TdFileProgress progress;
        std::optional<double> fraction;
        std::optional<double> prefixFraction;
    };
    // Nothing downloaded, or an unknown size, gives no fraction, except that a completed file is
    // 1.0; values beyond the size are clamped to 1.0, as 1500 of 1000 shows.
    const std::vector<Row> rows = {
        {"nothing downloaded yet has no fraction", {0, 0, 1000, true, false}, std::nullopt, std::nullopt},
        {"half, prefix a quarter", {500, 250, 1000, true, false}, 0.5, 0.25},
        {"unknown size", {500, 500, 0, true, false}, std::nullopt, std::nullopt},
        {"unknown size once complete", {0, 0, 0, false, true}, 1.0, 1.0},
        {"more than the size is clamped", {1500, 1200, 1000, true, false}, 1.0, 1.0},
        {"negative sizes are unknown", {-5, -5, 1000, false, false}, std::nullopt, std::nullopt},
        {"the empty report of a cancel", {}, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.progress.fraction(), row.fraction);
        EXPECT_EQ(row.progress.prefixFraction(), row.prefixFraction);
    }
}

TEST(TdFileProgress, FromTdlibFile)
{
    struct Row {
        const char* file;
        TdFileProgress expected;
    };
    // The total is expected_size when it is positive and size otherwise, 900 in the second row. A
    // completed file reports the total for both downloaded sizes, 1000 instead of 5, and missing
    // local fields read as 0 and false.
    const std::vector<Row> rows = {
        {R"({"id":1,"size":900,"expected_size":1000,"local":{"is_downloading_active":true,
            "downloaded_prefix_size":100,"downloaded_size":300}})", {300, 100, 1000, true, false}},
        {R"({"id":1,"size":900,"expected_size":0,"local":{"downloaded_prefix_size":400,"downloaded_size":200}})",
         {400, 400, 900, false, false}},
        {R"({"id":1,"size":900,"expected_size":1000,"local":{"is_downloading_completed":true,
            "downloaded_prefix_size":5,"downloaded_size":5}})", {1000, 1000, 1000, false, true}},
        {R"({"id":1,"local":{}})", {0, 0, 0, false, false}},
        {R"({"id":1})", {0, 0, 0, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(TdFileProgress::fromFile(parse(row.file)), row.expected);
    }
}
