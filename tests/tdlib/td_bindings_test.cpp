/*
 * Checks TdBindings, the loader for a TDLib JSON library. Against the real library, it runs a
 * synchronous getTextEntities and an asynchronous getMe through execute. Against fake libraries in
 * the full, dravit, bare and nolasterror variants, it checks which optional session-string
 * functions get bound, which name set wins when both are present, and the error type and text each
 * failure gives. Opening a missing path, or a library without the JSON functions, throws
 * TdLoadError.
 */
#include "tdlib/td_bindings.h"

#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds the path of one fake library variant in the test library directory.
QString fake(const char* variant)
{
    return TestPaths::libDir() + QStringLiteral("/libfake_tdjson_%1.so").arg(QLatin1String(variant));
}

// Runs f and returns what() of a thrown E, or a marker text when nothing was thrown. Exceptions of
// other types are not caught here.
template <typename E, typename F>
std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST(TdBindings, RealLibraryExecutesGetTextEntities)
{
    const auto td = TdBindings::open(TestPaths::realTdjson());
    const auto reply = td->execute(R"({"@type":"getTextEntities","text":"see https://example.org and @kelm"})");
    // Two entities are expected: the URL and the mention. The URL's offset of 4 is the length of
    // "see " before it.
    ASSERT_TRUE(reply);
    const QJsonObject o = QJsonDocument::fromJson(*reply).object();
    EXPECT_EQ(o.value(QLatin1String("@type")).toString(), QStringLiteral("textEntities"));
    const QJsonArray entities = o.value(QLatin1String("entities")).toArray();
    ASSERT_EQ(entities.size(), 2);
    EXPECT_EQ(entities[0].toObject().value(QLatin1String("type")).toObject().value(QLatin1String("@type")).toString(),
              QStringLiteral("textEntityTypeUrl"));
    EXPECT_EQ(entities[0].toObject().value(QLatin1String("offset")).toInt(), 4);
    EXPECT_EQ(entities[1].toObject().value(QLatin1String("type")).toObject().value(QLatin1String("@type")).toString(),
              QStringLiteral("textEntityTypeMention"));
    // The stock build has none of the session-string extras.
    EXPECT_FALSE(td->hasExport());
    EXPECT_GT(td->createClientId(), 0);
}

TEST(TdBindings, ExecuteOfAnAsynchronousRequestGivesTdlibsErrorText)
{
    const auto td = TdBindings::open(TestPaths::realTdjson());
    // getMe cannot run through execute, yet the library still answers, with an error object rather
    // than nothing.
    const auto reply = td->execute(R"({"@type":"getMe"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(QJsonDocument::fromJson(*reply).object().value(QLatin1String("@type")).toString(), QStringLiteral("error"));
}

TEST(TdBindings, KelmNamesWinOverDravitNames)
{
    // With both name sets exported, the kelm-named functions are bound, so export returns the kelm
    // text and the failed import carries the kelm last-error reason.
    const auto td = TdBindings::open(fake("full"));
    EXPECT_TRUE(td->hasExport() && td->hasImport() && td->hasLastError());
    EXPECT_EQ(td->exportSessionString(QStringLiteral("/x/td.binlog"), 1, 2), QByteArray("kelm-session"));
    EXPECT_EQ(messageOf<TdStateError>([&] { td->importSessionString("bad", QStringLiteral("/x")); }), "kelm reason");
    EXPECT_NO_THROW(td->importSessionString("good", QStringLiteral("/x")));
}

TEST(TdBindings, DravitOnlyBuildBindsAllThreeExtras)
{
    const auto td = TdBindings::open(fake("dravit"));
    EXPECT_TRUE(td->hasExport() && td->hasImport() && td->hasLastError());
    EXPECT_EQ(td->exportSessionString(QStringLiteral("/x/td.binlog"), 1, 2), QByteArray("dravit-session"));
    // A failing export raises TdStateError, with text taken from the dravit last-error function.
    EXPECT_EQ(messageOf<TdStateError>([&] { td->exportSessionString(QStringLiteral("/fail"), 1, 2); }), "dravit reason");
}

TEST(TdBindings, BareBuildReportsExtrasUnavailable)
{
    const auto td = TdBindings::open(fake("bare"));
    EXPECT_FALSE(td->hasExport() || td->hasImport() || td->hasLastError());
    // Without the extras, each call raises TdUnsupportedError instead of TdStateError, while
    // createClientId still works.
    EXPECT_EQ(messageOf<TdUnsupportedError>([&] { td->exportSessionString(QStringLiteral("/x"), 1, 2); }),
              "TDLib session string export is unavailable");
    EXPECT_EQ(messageOf<TdUnsupportedError>([&] { td->importSessionString("s", QStringLiteral("/x")); }),
              "TDLib session string import is unavailable");
    EXPECT_EQ(td->createClientId(), 7);
}

TEST(TdBindings, FailuresWithoutLastErrorUseTheUnknownTexts)
{
    const auto td = TdBindings::open(fake("nolasterror"));
    EXPECT_FALSE(td->hasLastError());
    // With no last-error function, failures fall back to fixed texts, one for export and one for
    // import.
    EXPECT_EQ(messageOf<TdStateError>([&] { td->exportSessionString(QStringLiteral("/x"), 1, 2); }),
              "Unknown TDLib session string export error");
    EXPECT_EQ(messageOf<TdStateError>([&] { td->importSessionString("s", QStringLiteral("/x")); }),
              "Unknown TDLib session string import error");
}

TEST(TdBindings, MissingLibraryOrFunctionsFailToOpen)
{
    EXPECT_THROW(TdBindings::open(QStringLiteral("/nonexistent/libtdjson.so")), TdLoadError);
    // A library without the JSON interface (libapp.so itself) is refused.
    EXPECT_THROW(TdBindings::open(TestPaths::libDir() + QStringLiteral("/libapp.so")), TdLoadError);
}
