/*
 * Tests the controller that keeps the app's language choice in Preferences under preferenceKey. It
 * covers reading stored values without writing them back, keeping a choice across instances that
 * share one file, sending change signals only when the resolved choice really changes, and the
 * labels and option list shown for the choices. An empty tag or a null locale means following the
 * system.
 */
#include "l10n/app_locale_controller.h"
#include "l10n/app_localizations.h"
#include "platform/preferences.h"

#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary directory, so prefs.json starts absent; tag() parses through
// AppLocalizations::localeFromTag and gives nullopt for text it can't parse.
class AppLocaleControllerTest : public ::testing::Test
{
protected:
    QString path() const { return _dir.filePath(QStringLiteral("prefs.json")); }
    std::optional<AppLocale> tag(const char* text) const { return AppLocalizations::localeFromTag(QString::fromLatin1(text)); }
    QTemporaryDir _dir;
};

} // namespace

TEST_F(AppLocaleControllerTest, StoredChoicesAreReadWithoutRewriting)
{
    struct Row {
        std::optional<QString> stored;
        QString choice; // language tag of the choice, empty for following the system
    };
    // A stored value counts only if it resolves to a supported choice, so pt-BR and zh-Latn follow
    // the system here, even though setLocale resolves pt-BR to English.
    const std::vector<Row> rows{
        {QStringLiteral("zh-TW"), QStringLiteral("zh-Hant")},
        {QStringLiteral("zh"), QStringLiteral("zh-Hans")},
        {QStringLiteral("en-GB"), QStringLiteral("en")},
        {QStringLiteral("de"), QStringLiteral("de")},
        {QStringLiteral("pt-BR"), QString()},
        {QStringLiteral("zh-Latn"), QString()},
        {QStringLiteral("system"), QString()},
        {QStringLiteral(""), QString()},
        {std::nullopt, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.value_or(QStringLiteral("<absent>")).toStdString());
        Preferences prefs(path());
        // Every row uses the same file path, so clearing keeps a value from an earlier row from
        // leaking into this one.
        prefs.clear();
        if (row.stored) {
            prefs.setString(AppLocaleController::preferenceKey, *row.stored);
        }
        AppLocaleController controller(prefs);
        EXPECT_EQ(controller.localeTag(), row.choice);
        // Reading never writes back: the stored string stays as it was, even when it resolves to
        // another tag or is ignored.
        EXPECT_EQ(prefs.getString(AppLocaleController::preferenceKey), row.stored);
    }
}

TEST_F(AppLocaleControllerTest, ACorruptValueOfAnotherKindFollowsTheSystem)
{
    Preferences prefs(path());
    // A value under the key that isn't a string is treated the same as no choice.
    prefs.setInt(AppLocaleController::preferenceKey, 7);
    AppLocaleController controller(prefs);
    EXPECT_EQ(controller.locale(), std::nullopt);
}

TEST_F(AppLocaleControllerTest, PersistsAndRestoresTheChoice)
{
    {
        Preferences prefs(path());
        AppLocaleController controller(prefs);
        QSignalSpy changed(&controller, &AppLocaleController::localeChanged);
        // The input zh-HK is stored in its resolved form, zh-Hant, and not as given.
        controller.setLocale(tag("zh-HK"));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(controller.localeTag(), QStringLiteral("zh-Hant"));
        EXPECT_EQ(prefs.getString(AppLocaleController::preferenceKey), QStringLiteral("zh-Hant"));
        // flush writes the file, so the next Preferences on the same path reads the choice back.
        ASSERT_TRUE(prefs.flush());
    }
    {
        Preferences prefs(path());
        AppLocaleController controller(prefs);
        ASSERT_TRUE(controller.locale().has_value());
        EXPECT_EQ(controller.locale()->languageTag(), QStringLiteral("zh-Hant"));
        // An empty tag means following the system and removes the key rather than storing an empty
        // string.
        controller.setLocaleTag(QString());
        EXPECT_FALSE(prefs.contains(AppLocaleController::preferenceKey));
        ASSERT_TRUE(prefs.flush());
    }
    Preferences prefs(path());
    AppLocaleController controller(prefs);
    EXPECT_EQ(controller.locale(), std::nullopt);
}

TEST_F(AppLocaleControllerTest, NotifiesOnlyWhenTheChoiceChanges)
{
    Preferences prefs(path());
    AppLocaleController controller(prefs);
    QSignalSpy changed(&controller, &AppLocaleController::localeChanged);
    // written counts Preferences::changed, so it shows whether the controller wrote anything at
    // all.
    QSignalSpy written(&prefs, &Preferences::changed);

    // The controller already follows the system, so neither the null choice nor the literal tag
    // "system" changes anything.
    controller.setLocale(std::nullopt); // nothing → nothing
    controller.setLocaleTag(QStringLiteral("system"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(written.count(), 0);

    controller.setLocale(tag("zh-Hant"));
    EXPECT_EQ(changed.count(), 1);
    controller.setLocale(tag("zh-HK"));    // resolves to the same choice
    controller.setLocale(tag("zh_hant_tw"));
    // zh-HK, zh_hant_tw and zh-Hans-MO all resolve to zh-Hant, the current choice, so none of them
    // sends a signal or writes.
    controller.setLocaleTag(QStringLiteral("zh-Hans-MO"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(written.count(), 1);

    controller.setLocale(tag("pt-BR"));    // any locale resolves, here to English
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(controller.localeTag(), QStringLiteral("en"));
    controller.setLocale(tag("en-GB"));
    EXPECT_EQ(changed.count(), 2);

    controller.setLocale(std::nullopt);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(prefs.contains(AppLocaleController::preferenceKey));
}

TEST_F(AppLocaleControllerTest, LabelsComeFromTheOptionList)
{
    Preferences prefs(path());
    AppLocaleController controller(prefs);
    EXPECT_EQ(AppLocaleController::labelFor(*tag("en-US")), QStringLiteral("English"));
    EXPECT_EQ(AppLocaleController::labelFor(*tag("zh-TW")), QStringLiteral("繁體中文"));
    EXPECT_EQ(AppLocaleController::labelFor(*tag("de-AT")), QStringLiteral("Deutsch"));
    EXPECT_EQ(AppLocaleController::labelFor(*tag("pt")), QStringLiteral("English")); // pt resolves to English
    EXPECT_EQ(controller.selectedLabel(), QStringLiteral("Follow System"));

    QSignalSpy label(&controller, &AppLocaleController::selectedLabelChanged);
    controller.setLocaleTag(QStringLiteral("ja"));
    EXPECT_EQ(controller.selectedLabel(), QStringLiteral("日本語"));
    EXPECT_EQ(label.count(), 1);
    // This changes the process-wide tag through a static setter and not through the controller.
    AppLocalizations::setCurrentLocaleTag(QStringLiteral("fr"));
    EXPECT_EQ(label.count(), 2); // the label's language changed

    const QVariantList options = controller.property("options").toList();
    // Each option is a map with "tag" and "label" entries; the list starts at zh-Hans and ends at
    // German, the same ends as AppLocalizations::supportedLocales.
    ASSERT_EQ(options.size(), 8);
    EXPECT_EQ(options.first().toMap().value(QStringLiteral("tag")), QStringLiteral("zh-Hans"));
    EXPECT_EQ(options.last().toMap().value(QStringLiteral("label")), QStringLiteral("Deutsch"));
}
