// The longest texts of every language, laid out at the width of a chat-list row, must fit in
// the lines a row or toast gives them; the pictures are kept under build/screenshots/.
#include "l10n/string_table.h"

#include "support/event_pump.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <algorithm>

namespace {

constexpr int kRowWidth = 320;
// Equals maximumLineCount in kScene.
constexpr int kMaxLines = 3;
constexpr int kTextsPerLanguage = 10;

// Each text sits in a 320-wide Text that wraps and elides after three lines, so any text that
// needs a fourth line reports truncated. The root is 360 wide, leaving 20 on each side, and its
// height follows the column, so the view sizes itself to fit every row.
const char* const kScene = R"(
import QtQuick
Rectangle {
    property var texts: []
    width: 360; height: column.implicitHeight + 24
    color: "#ffffff"
    Column {
        id: column
        x: 20; y: 12; spacing: 10
        Repeater {
            model: texts
            Rectangle {
                width: 320; height: line.height + 8; color: "#eef2f8"; radius: 6
                Text {
                    id: line
                    objectName: "line"
                    x: 0; y: 4; width: 320
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    color: "#1c2433"
                }
            }
        }
    }
}
)";

// Returns the ten longest texts of one app table, longest first, with ties in alphabetical order
// so the choice doesn't depend on hash order. An unknown table key gives an empty list, which then
// fails the size check in the test.
QStringList longestTexts(const QString& tableKey)
{
    const StringTable* table = StringTable::find(StringTable::Kind::App, tableKey);
    if (table == nullptr) {
        return {};
    }
    QStringList texts = table->texts().values();
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    return texts.mid(0, kTextsPerLanguage);
}

// Repeater delegates are visual children only, so walk the item tree rather than QObject children.
void collectLines(QQuickItem* item, QList<QQuickItem*>& lines)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == QLatin1String("line")) {
            lines.append(child);
        }
        collectLines(child, lines);
    }
}

} // namespace

TEST(LongTexts, FitInARowInEveryLanguage)
{
    const QStringList languages = StringTable::tableKeys(StringTable::Kind::App);
    // One app table for each supported language.
    ASSERT_EQ(languages.size(), 8);
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        const QStringList texts = longestTexts(language);
        ASSERT_EQ(texts.size(), kTextsPerLanguage);

        QQuickView view;
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        QQmlComponent component(view.engine());
        component.setData(kScene, QUrl());
        // The texts go in as an initial property, so the first layout already holds them.
        view.setContent(QUrl(), &component, component.createWithInitialProperties({{QStringLiteral("texts"), texts}}));
        ASSERT_TRUE(view.rootObject()) << component.errorString().toStdString();
        bool swapped = false;
        // Lines are read only after a first frame has been swapped, followed by a short period of
        // pumping events so the layout can settle.
        QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&swapped] { swapped = true; });
        view.show();
        ASSERT_TRUE(waitFor([&swapped] { return swapped; }));
        pumpFor(50);

        QList<QQuickItem*> lines;
        collectLines(view.rootObject(), lines);
        ASSERT_EQ(lines.size(), kTextsPerLanguage);
        for (QQuickItem* line : lines) {
            SCOPED_TRACE(line->property("text").toString().toStdString());
            // truncated is set when the text would need more than three lines and the Text elides
            // it.
            EXPECT_FALSE(line->property("truncated").toBool());
            EXPECT_LE(line->property("lineCount").toInt(), kMaxLines);
        }
        // One screenshot per table key, for example l10n_long_texts_zhHans.png.
        view.grabWindow().save(TestPaths::screenshotDir() + QStringLiteral("/l10n_long_texts_%1.png").arg(language));
    }
}
