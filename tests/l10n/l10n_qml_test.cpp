/*
 * Checks the L10n singleton exposed by the Kelm.L10n QML module: t with a JavaScript object of
 * arguments, countryName and localeTag. It also checks that bindings using them are evaluated
 * again, exactly once, when the current language changes.
 */
#include "l10n/app_localizations.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace {

// Compiles inline QML under a qrc URL and returns an owned object; on failure it records the
// component errors and returns null, so callers must assert before using it.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/l10n_test/Scene.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

} // namespace

TEST(L10nQml, LooksUpKeysAndFillsArgumentsInOrder)
{
    QQmlEngine engine;
    // Argument values become strings: 12 gives "12", and null and undefined give empty text. The
    // object order, value1 then value2, lets value1's text be filled again. An unknown key comes
    // back as given. countryName takes a bare code in either letter case and returns the code
    // itself when it is unknown.
    const auto object = create(engine, R"(
        import QtQml
        import Kelm.L10n
        QtObject {
            property string plain: L10n.t("tabMessages")
            property string filled: L10n.t("aboutVersion", {value1: "3.2"})
            property string number: L10n.t("chatMemberCount", {value1: 12})
            property string nullValue: L10n.t("chatUserFallbackName", {value1: null})
            property string undefinedValue: L10n.t("chatUserFallbackName", {value1: undefined})
            property string chained: L10n.t("chatUserFallbackName", {value1: "{value2}", value2: "7"})
            property string unknown: L10n.t("Some ready text")
            property string country: L10n.countryName("de")
            property string noCountry: L10n.countryName("ZZ")
        }
    )");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->property("plain").toString(), QStringLiteral("Messages"));
    EXPECT_EQ(object->property("filled").toString(), QStringLiteral("Version 3.2"));
    EXPECT_EQ(object->property("number").toString(), QStringLiteral("12 members"));
    EXPECT_EQ(object->property("nullValue").toString(), QStringLiteral("User "));
    EXPECT_EQ(object->property("undefinedValue").toString(), QStringLiteral("User "));
    EXPECT_EQ(object->property("chained").toString(), QStringLiteral("User 7"));
    EXPECT_EQ(object->property("unknown").toString(), QStringLiteral("Some ready text"));
    EXPECT_EQ(object->property("country").toString(), QStringLiteral("Germany"));
    EXPECT_EQ(object->property("noCountry").toString(), QStringLiteral("ZZ"));
}

TEST(L10nQml, BindingsEvaluateAgainWhenTheLanguageChanges)
{
    // Resetting to en_US and draining events first keeps a language change from an earlier test
    // from counting as an evaluation here.
    AppLocalizations::setCurrentLocaleTag(QStringLiteral("en_US"));
    QCoreApplication::processEvents();
    QQmlEngine engine;
    const auto object = create(engine, R"(
        import QtQml
        import Kelm.L10n
        QtObject {
            property var log: []
            property string text: { log.push(1); return L10n.t("tabMessages") }
            readonly property string tag: L10n.localeTag
        }
    )");
    ASSERT_NE(object, nullptr);
    // Each evaluation of the text binding pushes one entry into log, so its length counts
    // evaluations.
    const auto evaluations = [&] { return object->property("log").value<QJSValue>().property("length").toInt(); };
    EXPECT_EQ(evaluations(), 1);
    EXPECT_EQ(object->property("tag").toString(), QStringLiteral("en_US"));

    // Loading de-AT makes de current; events are processed so the change notification arrives
    // before the checks.
    AppLocalizations::load(*AppLocalizations::localeFromTag(QStringLiteral("de-AT")));
    QCoreApplication::processEvents();
    EXPECT_EQ(object->property("tag").toString(), QStringLiteral("de"));
    EXPECT_EQ(evaluations(), 2);

    // Setting the same tag again sends no notification, so the count stays at 2.
    AppLocalizations::setCurrentLocaleTag(QStringLiteral("de")); // unchanged: no new evaluation
    QCoreApplication::processEvents();
    EXPECT_EQ(evaluations(), 2);
}
