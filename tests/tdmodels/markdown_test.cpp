/*
 * Table-driven tests of TDParse's markdown helpers. The tests cover inline markers, mention
 * detection, string trimming, and the removal of pipe tables from text with their entities moved
 * or dropped. Each row pairs an input with expected output, and SCOPED_TRACE labels a failure with
 * its input or row name. Entity expectations use Fixtures::spans, so Bold@0+4 means a bold entity
 * at UTF-16 offset 0 with length 4.
 */
#include "fixtures.h"

#include "tdlib/td_parse_markdown.h"

#include <gmock/gmock.h>

using Fixtures::spans;

TEST(InlineMarkdown, Markers)
{
    struct Row {
        QString in;
        // An absent result means the text carries no markers the reader accepts.
        std::optional<QString> out;   // none: the reader gives nothing
        QStringList entities;
    };
    // Offsets count UTF-16 units. In "😀 **é**" the emoji takes two units and the space one, so the
    // bold starts at 3.
    const std::vector<Row> rows{
        {"**bold** and _it_", "bold and it", {"Bold@0+4", "Italic@9+2"}},
        {"plain text", std::nullopt, {}},
        {"3 * 4 = 12", std::nullopt, {}},
        {"** **", std::nullopt, {}},
        {"```code```", "code", {"Pre@0+4"}},
        {"**word*", "*word", {"Italic@1+4"}},
        {"~~gone~~ `x`", "gone x", {"Strikethrough@0+4", "Code@5+1"}},
        {"__under__", "under", {"Underline@0+5"}},
        {"**a _b_ c**", "a _b_ c", {"Bold@0+7"}},               // markers do not nest
        // Markers inside words are part of the word.
        {"file_name_v2", std::nullopt, {}},
        {"2*3*4", std::nullopt, {}},
        {"snake_case and _real_", "snake_case and real", {"Italic@15+4"}},
        {"_a_b_", "a_b", {"Italic@0+3"}},
        {"😀 **é**", "😀 é", {"Bold@3+1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in.toStdString());
        const auto parsed = TDParse::_markdownText(r.in);
        // ASSERT ends the test at the first mismatch, so *r.out below is only read when a result
        // is expected.
        ASSERT_EQ(parsed.has_value(), r.out.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->text, *r.out);
            EXPECT_EQ(spans(parsed->entities), r.entities);
        }
    }
}

TEST(InlineMarkdown, PublicMentionAndCleanString)
{
    // The expectations require at least four word characters after @. An @ that follows letters or
    // another @ does not count. _cleanString trims, and gives nothing for blank or absent input.
    EXPECT_TRUE(TDParse::_containsPublicMention(QStringLiteral("hi @abcdefghij")));
    EXPECT_TRUE(TDParse::_containsPublicMention(QStringLiteral("@abcd")));
    EXPECT_FALSE(TDParse::_containsPublicMention(QStringLiteral("@abc")));
    EXPECT_FALSE(TDParse::_containsPublicMention(QStringLiteral("mail me at a@example")));
    EXPECT_FALSE(TDParse::_containsPublicMention(QStringLiteral("@@abcdef")));
    EXPECT_EQ(TDParse::_cleanString(QStringLiteral("  x ")), QStringLiteral("x"));
    EXPECT_FALSE(TDParse::_cleanString(QStringLiteral("   ")));
    EXPECT_FALSE(TDParse::_cleanString(std::nullopt));
}

TEST(MarkdownTables, Grammar)
{
    struct Row {
        const char* name;
        QString in;
        QString out;
        qsizetype tables;
        // The count includes the header row, so one header and one body row give 2.
        qsizetype rows;   // of the first table
    };
    // The rows fix the grammar the test expects. A separator cell needs at least three hyphens,
    // and a body row is required. Colons and missing outer pipes are accepted, as is a body row
    // longer than the header. One blank line after a table goes with it, while further blank lines
    // stay, as the last row shows with "\nx".
    const std::vector<Row> rows{
        {"intro table blank closing", "Intro\n| a | b |\n|---|---|\n| 1 | 2 |\n\nClosing", "Intro\nClosing", 1, 2},
        {"table at the end", "Before\n| a | b |\n| --- | --- |\n| 1 | 2 |", "Before", 1, 2},
        {"no body row", "| a | b |\n|---|---|\nafter", "| a | b |\n|---|---|\nafter", 0, 0},
        {"two hyphens", "| a | b |\n|--|--|\n| 1 | 2 |", "| a | b |\n|--|--|\n| 1 | 2 |", 0, 0},
        {"colons", "| a | b |\n|:---|---:|\n| 1 | 2 |\nx", "x", 1, 2},
        {"separator without pipes", "| a | b |\n--- | ---\n| 1 | 2 |\nx", "x", 1, 2},
        {"ragged rows", "| a | b |\n|---|---|---|\n| 1 |\n| 1 | 2 | 3 |\nx", "| a | b |\n|---|---|---|\n| 1 |\n| 1 | 2 | 3 |\nx", 0, 0},
        {"ragged body", "| a | b |\n|---|---|\n| 1 | 2 | 3 |\nx", "x", 1, 2},
        {"lone pipe", "|\n|---|---|\n| 1 | 2 |", "|\n|---|---|\n| 1 | 2 |", 0, 0},
        {"two tables", "| a | b |\n|---|---|\n| 1 | 2 |\nmid\n| c | d |\n|---|---|\n| 3 | 4 |\n| 5 | 6 |", "mid", 2, 2},
        {"blank line only one", "| a | b |\n|---|---|\n| 1 | 2 |\n\n\nx", "\nx", 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // No entities are passed, so only text and blocks are compared.
        const auto result = TDParse::_extractMarkdownTables(r.in, {});
        EXPECT_EQ(result.text, r.out);
        ASSERT_EQ(result.blocks.size(), r.tables);
        if (r.tables) {
            EXPECT_EQ(result.blocks[0].rows.size(), r.rows);
            // Only the first row is marked as header.
            EXPECT_TRUE(result.blocks[0].rows[0][0].isHeader);
            EXPECT_FALSE(result.blocks[0].rows[1][0].isHeader);
            EXPECT_TRUE(result.blocks[0].caption.isEmpty());
            EXPECT_FALSE(result.blocks[0].expression);
        }
    }
}

TEST(MarkdownTables, EscapesAndCells)
{
    // Splitting keeps surrounding spaces and escaped pipes, and treats outer pipes as optional. A
    // lone pipe or an empty row gives one empty cell.
    EXPECT_EQ(TDParse::_splitMarkdownTableRow(QStringLiteral("| a \\| b | c |")), (QStringList{" a \\| b ", " c "}));
    EXPECT_EQ(TDParse::_splitMarkdownTableRow(QStringLiteral("|")), QStringList{QString()});
    EXPECT_EQ(TDParse::_splitMarkdownTableRow(QString()), QStringList{QString()});
    EXPECT_EQ(TDParse::_splitMarkdownTableRow(QStringLiteral("a|b")), (QStringList{"a", "b"}));
    const auto t = TDParse::_extractMarkdownTables(QStringLiteral("| x \\| y | z |\n|---|---|\n| 1 | 2 |"), {});
    ASSERT_EQ(t.blocks.size(), 1);
    // Extraction trims cells and unescapes the pipe: " x \| y " becomes "x | y".
    EXPECT_EQ(t.blocks[0].rows[0][0].text, QStringLiteral("x | y"));
    EXPECT_TRUE(t.text.isEmpty());
}

TEST(MarkdownTables, EntitiesMoveDropAndClamp)
{
    // Expected: Bold on Top stays at 0. The entity at 6 lies in the table and is dropped. Italic
    // over End plus two trailing blanks moves to 4 and is clipped to 3 by the trim. Code, lying
    // wholly in the blanks, is dropped.
    const QString text = QStringLiteral("Top\n| a | b |\n|---|---|\n| 1 | 2 |\nEnd  ");
    const qsizetype end = text.indexOf(QLatin1String("End"));
    const QList<MessageTextEntity> entities{
        {0, 3, QStringLiteral("textEntityTypeBold"), {}, {}, {}, {}},
        {6, 1, QStringLiteral("textEntityTypeBold"), {}, {}, {}, {}},                        // inside the table
        {int(end), 5, QStringLiteral("textEntityTypeItalic"), {}, {}, {}, {}},               // into the trimmed blanks
        {int(end) + 4, 1, QStringLiteral("textEntityTypeCode"), {}, {}, {}, {}},             // wholly in them
    };
    const auto t = TDParse::_extractMarkdownTables(text, entities);
    EXPECT_EQ(t.text, QStringLiteral("Top\nEnd"));
    EXPECT_EQ(spans(t.entities), (QStringList{"Bold@0+3", "Italic@4+3"}));
}
