/*
 * Tests text lookup in AppStrings through its fallback chain, the separate country-name lookup,
 * placeholder filling, and how AppStrings::t follows the process-wide locale tag; StringTable
 * parsing of broken files is checked last. tForLocale takes an explicit table key, while t reads
 * the current tag, so only the tests that use t or change the tag depend on global state.
 */
#include "l10n/app_localizations.h"
#include "l10n/app_strings.h"
#include "l10n/country_names.h"
#include "l10n/string_table.h"

#include <gmock/gmock.h>

// "xx" is a fixture table key compiled into this test only: it holds a few app texts and one country.
TEST(AppStrings, LookupWalksTheWholeFallbackChain)
{
    struct Row {
        const char* tableKey;
        const char* key;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"xx", "tabMessages", "XX-Messages"},            // 1. the table of the key
        {"xx", "countryPickerCancel", "XX-Cancel"},      // app table before country names
        {"xx", "countryDE", "XX-Germany"},               // 2. country names of the language
        {"xx", "countryFR", "France"},                   //    then of English
        {"xx", "tabContacts", "Contacts"},               // 3. the English table
        {"xx", "countryZZ", "countryZZ"},                // 4. the key itself
        {"xx", "no such key", "no such key"},
        {"de", "wallpaperAurora", "Aurora"},             // a key German never holds
        {"pt", "tabMessages", "Messages"},               // a table key with no table reads English
        {"pt", "countryDE", "Germany"},
        {"en", "countryPickerSearchPlaceholder", "Search country / calling code"},
        {"en", "appLocaleFollowSystem", "Follow System"},
        {"en", "loginTermsAccept", "Agree and continue"},
        {"en", "tdMessageGif", "[GIF]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.tableKey) + " " + row.key);
        // The table key is passed in explicitly, so these rows don't depend on the current tag.
        EXPECT_EQ(AppStrings::tForLocale(QString::fromLatin1(row.tableKey), QString::fromUtf8(row.key)),
                  QString::fromUtf8(row.expected));
    }
}

TEST(AppStrings, CountryNamesOnlyAnswerCountryKeys)
{
    // Unlike tForLocale, countryNameForLocale never falls back to the key itself: an unknown code
    // or a key that isn't a country gives nullopt. A name missing in one language falls back to
    // English, as JP does here.
    EXPECT_EQ(countryNameForLocale(QStringLiteral("xx"), QStringLiteral("countryDE")), QStringLiteral("XX-Germany"));
    EXPECT_EQ(countryNameForLocale(QStringLiteral("xx"), QStringLiteral("countryJP")), QStringLiteral("Japan"));
    // "pt" names no table at all, so the English name answers.
    EXPECT_EQ(countryNameForLocale(QStringLiteral("pt"), QStringLiteral("countryUS")), QStringLiteral("United States"));
    EXPECT_EQ(countryNameForLocale(QStringLiteral("fr"), QStringLiteral("countryDE")), QStringLiteral("Allemagne"));
    EXPECT_EQ(countryNameForLocale(QStringLiteral("en"), QStringLiteral("countryZZ")), std::nullopt);
    EXPECT_EQ(countryNameForLocale(QStringLiteral("en"), QStringLiteral("tabMessages")), std::nullopt);
}

// Arguments are applied one after another, each replacing every occurrence of its placeholder in
// the text built so far. So with value1 = "<{value2}>" and then value2 = "x", "{value1}" becomes
// "<{value2}>" and then "<x>"; but when value2's text is "{value1}", value1 has already been
// applied and those braces stay. Placeholders with no argument stay literal, and a null value
// counts as empty.
TEST(AppStrings, PlaceholdersAreFilledInArgumentOrder)
{
    struct Row {
        const char* name;
        QString text;
        L10nArgs args;
        QString expected;
    };
    const QString v1 = QStringLiteral("value1");
    const QString v2 = QStringLiteral("value2");
    const std::vector<Row> rows{
        {"plain", QStringLiteral("Version {value1}"), {{v1, QStringLiteral("2.1")}}, QStringLiteral("Version 2.1")},
        {"every occurrence", QStringLiteral("{value1}-{value1}"), {{v1, QStringLiteral("a")}}, QStringLiteral("a-a")},
        {"unmentioned argument", QStringLiteral("Done"), {{v1, QStringLiteral("3")}}, QStringLiteral("Done")},
        {"placeholder without argument stays", QStringLiteral("{value1}/{value2}"), {{v1, QStringLiteral("1")}},
         QStringLiteral("1/{value2}")},
        {"missing value is empty, never null", QStringLiteral("User {value1}!"), {{v1, QString()}},
         QStringLiteral("User !")},
        {"a value is replaced again by a later argument", QStringLiteral("{value1}"),
         {{v1, QStringLiteral("<{value2}>")}, {v2, QStringLiteral("x")}}, QStringLiteral("<x>")},
        {"an earlier argument's text is not", QStringLiteral("{value2}"),
         {{v1, QStringLiteral("x")}, {v2, QStringLiteral("{value1}")}}, QStringLiteral("{value1}")},
        {"named placeholders", QStringLiteral("Connected via {server} ({ms} ms)"),
         {{QStringLiteral("server"), QStringLiteral("1.2.3.4")}, {QStringLiteral("ms"), QStringLiteral("80")}},
         QStringLiteral("Connected via 1.2.3.4 (80 ms)")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AppStrings::fill(row.text, row.args), row.expected);
    }
    // Three positional arguments fill value1, value2 and value3 in turn, giving "2024/5/17".
    EXPECT_EQ(AppStrings::tForLocale(QStringLiteral("en"), QStringLiteral("tdMessageLastSeenYearMonthDay"),
                                     {{v1, QStringLiteral("2024")}, {v2, QStringLiteral("5")}, {QStringLiteral("value3"), QStringLiteral("17")}}),
              QStringLiteral("Last seen 2024/5/17"));
    EXPECT_EQ(AppStrings::t("chatUserFallbackName", {{v1, QString()}}), QStringLiteral("User "));
}

TEST(AppStrings, AnswersInEnglishBeforeAnyLocalizationsLoad)
{
    // The default current tag is en_US, and t reads the English table.
    EXPECT_EQ(AppLocalizations::currentLocaleTag(), QStringLiteral("en_US"));
    EXPECT_EQ(AppStrings::t("tabMessages"), QStringLiteral("Messages"));
    EXPECT_EQ(AppStrings::t("aboutVersion", {{QStringLiteral("value1"), QStringLiteral("1.0")}}), QStringLiteral("Version 1.0"));
}

TEST(AppStrings, FollowsTheCurrentTagThroughItsCache)
{
    const quint64 before = AppLocalizations::currentLocaleTagVersion();
    // The version counter moves only when the tag really changes.
    AppLocalizations::setCurrentLocaleTag(QStringLiteral("en_US")); // same tag: no change
    EXPECT_EQ(AppLocalizations::currentLocaleTagVersion(), before);

    // load makes its locale current under the resolved tag, so zh-HK becomes zh-Hant with table
    // key zhHant.
    const AppLocalizations loaded = AppLocalizations::load(*AppLocalizations::localeFromTag(QStringLiteral("zh-HK")));
    EXPECT_EQ(AppLocalizations::currentLocaleTag(), QStringLiteral("zh-Hant"));
    EXPECT_EQ(loaded.tableKey(), QStringLiteral("zhHant"));
    // A real change of tag raises the version.
    EXPECT_GT(AppLocalizations::currentLocaleTagVersion(), before);
    // Whatever that table holds, a key only English has still answers.
    EXPECT_EQ(AppStrings::t("wallpaperAurora"), AppStrings::tForLocale(QStringLiteral("zhHant"), QStringLiteral("wallpaperAurora")));

    // A tag that doesn't parse, and the empty tag, both leave t answering in English.
    AppLocalizations::setCurrentLocaleTag(QStringLiteral("not a tag at all"));
    EXPECT_EQ(AppStrings::t("tabMessages"), QStringLiteral("Messages"));
    AppLocalizations::setCurrentLocaleTag(QString());
    EXPECT_EQ(AppStrings::t("tabMessages"), QStringLiteral("Messages"));
}

TEST(StringTable, BrokenFilesLoseOnlyWhatIsBroken)
{
    // Invalid JSON loses every text and records an error.
    const StringTable broken = StringTable::parse("{\"a\": \"x\"");
    EXPECT_TRUE(broken.texts().isEmpty());
    EXPECT_FALSE(broken.error().isEmpty());

    // A top-level array is not a table, so there are no texts and an error is recorded.
    const StringTable array = StringTable::parse("[\"a\"]");
    EXPECT_TRUE(array.texts().isEmpty());
    EXPECT_FALSE(array.error().isEmpty());

    // Keys starting with "@" are metadata, and "@@complete": true sets isComplete. A value that
    // isn't a string is dropped with an error, while the other texts survive. text() returns a
    // pointer, which is null for an absent key.
    const StringTable mixed = StringTable::parse(R"({"@@complete": true, "@note": "x", "a": "A", "b": 3})");
    EXPECT_TRUE(mixed.isComplete());
    EXPECT_EQ(mixed.texts().size(), 1);
    EXPECT_EQ(*mixed.text(QStringLiteral("a")), QStringLiteral("A"));
    EXPECT_EQ(mixed.text(QStringLiteral("b")), nullptr);
    EXPECT_FALSE(mixed.error().isEmpty());
}
