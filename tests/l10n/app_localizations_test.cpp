/*
 * Tests how language tags are parsed into language, script and region, how they resolve to one of
 * the eight supported locales, which string-table key each one maps to, and how locales compare.
 * It also checks that an AppLocalizations object uses the locale it was built with rather than the
 * process-wide tag. Each table runs in a loop with SCOPED_TRACE, so a failure names its tag.
 */
#include "l10n/app_localizations.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

// Builds an expected locale with empty script and region by default; it returns an optional so
// rows can mix it with nullopt.
std::optional<AppLocale> loc(const char* language, const char* script = "", const char* region = "")
{
    return AppLocale{QString::fromLatin1(language), QString::fromLatin1(script), QString::fromLatin1(region)};
}

struct TagRow {
    QString tag;
    std::optional<AppLocale> expected;
};

} // namespace

TEST(AppLocalizations, LocaleFromTagParsesAndNormalisesParts)
{
    // Parsing splits on both "-" and "_", trims spaces and normalises case: language lower, script
    // title case, region upper, so "  pt-br " becomes pt with region BR. A four-letter part is the
    // script and a two-letter or three-digit part is the region; only the first of each counts.
    // Legacy codes such as iw are kept as written.
    const std::vector<TagRow> rows{
        {QStringLiteral("zh_hant_tw"), loc("zh", "Hant", "TW")},
        {QStringLiteral("zh-Hans-TW"), loc("zh", "Hans", "TW")},
        {QStringLiteral("EN"), loc("en")},
        {QStringLiteral("  pt-br "), loc("pt", "", "BR")},
        {QStringLiteral("en-GB"), loc("en", "", "GB")},
        {QStringLiteral("es-419"), loc("es", "", "419")},
        {QStringLiteral("de--AT"), loc("de", "", "AT")},              // empty parts are dropped
        {QStringLiteral("zh-Hant-Latn-TW-HK"), loc("zh", "Hant", "TW")}, // later candidates ignored
        {QStringLiteral("en-x-private"), loc("en")},                  // 1- and 7-letter parts ignored
        {QStringLiteral("iw"), loc("iw")},
        {QStringLiteral("system"), std::nullopt},
        {QStringLiteral("System"), loc("system")},                    // only the exact word follows the system
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("_-_"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag.toStdString());
        const auto got = AppLocalizations::localeFromTag(row.tag);
        // Asserted first, so expected is dereferenced below only when both sides hold a value.
        ASSERT_EQ(got.has_value(), row.expected.has_value());
        if (got) {
            EXPECT_EQ(got->language, row.expected->language);
            EXPECT_EQ(got->script, row.expected->script);
            EXPECT_EQ(got->region, row.expected->region);
        }
    }
}

TEST(AppLocalizations, ResolveKeyAndSupportAgree)
{
    struct Row {
        const char* tag;
        const char* resolvedTag;
        const char* tableKey;
        bool supported;
    };
    // Chinese with region TW, HK or MO resolves to zh-Hant whatever script it names; other Chinese
    // resolves to zh-Hans. Unsupported languages resolve to English but keep their own table key,
    // with iw read as he, and count as unsupported; zh-Latn resolves but is not supported.
    const std::vector<Row> rows{
        {"zh", "zh-Hans", "zhHans", true},
        {"zh-TW", "zh-Hant", "zhHant", true},
        {"zh-HK", "zh-Hant", "zhHant", true},
        {"zh-Hans-MO", "zh-Hant", "zhHant", true},
        {"zh-Hans-TW", "zh-Hant", "zhHant", true}, // the region wins over the script
        {"zh_hant_tw", "zh-Hant", "zhHant", true},
        {"zh-Hans", "zh-Hans", "zhHans", true},
        {"zh-Hans-CN", "zh-Hans", "zhHans", true},
        {"zh-Latn", "zh-Hans", "zhHans", false},
        {"en-GB", "en", "en", true},
        {"de-AT", "de", "de", true},
        {"JA-jp", "ja", "ja", true},
        {"ko", "ko", "ko", true},
        {"fr-CA", "fr", "fr", true},
        {"es-419", "es", "es", true},
        {"pt-BR", "en", "pt", false},
        {"iw", "en", "he", false}, // read in its current form
        {"he", "en", "he", false},
        {"xx-YY", "en", "xx", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const auto locale = AppLocalizations::localeFromTag(QString::fromLatin1(row.tag));
        ASSERT_TRUE(locale.has_value());
        EXPECT_EQ(AppLocalizations::resolve(*locale).languageTag(), QString::fromLatin1(row.resolvedTag));
        EXPECT_EQ(AppLocalizations::localeKeyFor(*locale), QString::fromLatin1(row.tableKey));
        EXPECT_EQ(AppLocalizations::isSupportedLocale(*locale), row.supported);
    }
}

TEST(AppLocalizations, SupportedLocalesInOrder)
{
    QStringList tags;
    QStringList keys;
    for (const AppLocale& locale : AppLocalizations::supportedLocales()) {
        tags.append(locale.languageTag());
        keys.append(AppLocalizations::localeKeyFor(locale));
        EXPECT_TRUE(AppLocalizations::isSupportedLocale(locale));
        // Every supported locale resolves to itself.
        EXPECT_EQ(AppLocalizations::resolve(locale), locale);
    }
    EXPECT_EQ(tags.join(u' '), QStringLiteral("zh-Hans zh-Hant ja ko en fr es de"));
    EXPECT_EQ(keys.join(u' '), QStringLiteral("zhHans zhHant ja ko en fr es de"));
}

TEST(AppLocalizations, LocaleEqualityUsesCanonicalCodes)
{
    // Equality compares canonical codes, so letter case and the legacy iw make no difference, but
    // a missing region does.
    EXPECT_EQ(*loc("iw"), *loc("he"));
    EXPECT_EQ(*loc("ZH", "hant", "tw"), *loc("zh", "Hant", "TW"));
    EXPECT_FALSE(*loc("zh", "Hant") == *loc("zh", "Hant", "TW"));
    EXPECT_TRUE(sameLocale(std::nullopt, std::nullopt));
    EXPECT_FALSE(sameLocale(std::nullopt, loc("en")));
    EXPECT_FALSE(sameLocale(loc("en"), std::nullopt));
}

TEST(AppLocalizations, ObjectUsesItsOwnLocaleNotTheCurrentTag)
{
    // The table key comes from resolving the locale the object was built with, here xx to English
    // and zh-HK to zhHant, and never from the current tag.
    const AppLocalizations fixture(*loc("xx"));
    EXPECT_EQ(fixture.tableKey(), QStringLiteral("en")); // xx resolves to English
    const AppLocalizations chinese(*loc("zh", "", "HK"));
    EXPECT_EQ(chinese.tableKey(), QStringLiteral("zhHant"));
    EXPECT_EQ(AppLocalizations::fallback().tableKey(), QStringLiteral("en"));
    EXPECT_EQ(AppLocalizations::fallback().t(QStringLiteral("tabMessages")), QStringLiteral("Messages"));
    EXPECT_EQ(AppLocalizations::fallback().format(QStringLiteral("7")), QStringLiteral("7 new posts"));
}
