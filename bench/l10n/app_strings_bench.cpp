/*
 * Times AppStrings lookups in five shapes: a QString key, a Latin-1 literal key, a key with one
 * named argument, a key requested for the "de" locale, and a lookup made right after the current
 * locale tag changes.
 */
#include "l10n/app_localizations.h"
#include "l10n/app_strings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The lookup runs for nearly every text of every rebuilt screen: it must stay a tag check and two
// map look-ups.
static void BM_LookupPlain(benchmark::State& state)
{
    const QString key = QStringLiteral("tabMessages");
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppStrings::t(key));
    }
}
BENCHMARK(BM_LookupPlain);

static void BM_LookupFromLatin1(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppStrings::t("chatMessageInputPlaceholder"));
    }
}
BENCHMARK(BM_LookupFromLatin1);

static void BM_LookupWithArgument(benchmark::State& state)
{
    const QString key = QStringLiteral("aboutVersion");
    const L10nArgs args{{QStringLiteral("value1"), QStringLiteral("1.2.3")}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppStrings::t(key, args));
    }
}
BENCHMARK(BM_LookupWithArgument);

static void BM_LookupMissThroughTheWholeChain(benchmark::State& state)
{
    const QString key = QStringLiteral("countryZZ");
    for (auto _ : state) {
        // The locale is passed explicitly, so this timing does not depend on the current locale
        // tag set elsewhere.
        benchmark::DoNotOptimize(AppStrings::tForLocale(QStringLiteral("de"), key));
    }
}
BENCHMARK(BM_LookupMissThroughTheWholeChain);

static void BM_LookupAfterTagChange(benchmark::State& state)
{
    const QString key = QStringLiteral("tabMessages");
    bool flip = false;
    for (auto _ : state) {
        // The tag alternates on every iteration, so each timed lookup follows a change. The two
        // tags also use different separators, '-' and '_'.
        AppLocalizations::setCurrentLocaleTag(flip ? QStringLiteral("de-AT") : QStringLiteral("en_US"));
        flip = !flip;
        benchmark::DoNotOptimize(AppStrings::t(key));
    }
}
BENCHMARK(BM_LookupAfterTagChange);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // This call runs before RunSpecifiedBenchmarks, so the table parsing is not counted in any
    // timing.
    AppStrings::t("tabMessages"); // the first call parses the English table
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
