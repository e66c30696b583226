// Every fixture file speaks exactly TDLib's shapes: field names, kinds and (unless a file is
// marked partial) required fields.
#include "fixtures.h"

#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QDir>

TEST(TdModelFixtures, MatchTdlibTypes)
{
    const QDir dir(TestPaths::sourceDir() + QStringLiteral("/tdmodels/fixtures"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QJsonObject cases = Fixtures::file(name);
        EXPECT_FALSE(cases.isEmpty());
        const QStringList problems = Fixtures::schemaProblems(cases, name, !name.endsWith(QLatin1String(".partial.json")));
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}
