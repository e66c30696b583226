// Every fixture of this folder speaks exactly TDLib's shapes.
#include "chat_fixtures.h"

#include "../tdmodels/fixtures.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QDir>

// Runs Fixtures::schemaProblems on every JSON file in the fixtures folder; the non-empty check
// keeps a wrong path from passing with nothing tested, and any problems are printed one per line.
TEST(TdChatsFixtures, MatchTdlibTypes)
{
    const QDir dir(TestPaths::sourceDir() + QStringLiteral("/tdchats/fixtures"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QStringList problems = Fixtures::schemaProblems(ChatFixtures::file(name), name);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}
