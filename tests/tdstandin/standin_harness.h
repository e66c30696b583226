#pragma once

#include "tdlib/td_bindings.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

// Drives a library with libtdjson's C interface (the stand-in or the real one) the way a test needs:
// requests with "@extra" awaited by id, updates buffered and picked by predicate.
class StandinHarness
{
public:
    explicit StandinHarness(const QString& library);

    static QString standinPath();
    static QString fixture(const QString& name);

    QJsonObject execute(const QJsonObject& request) const;
    qint32 createClient() const;
    void send(qint32 client, const QJsonObject& request) const;
    // Sends with a fresh "@extra" and waits for the reply; an empty object on time-out.
    QJsonObject request(qint32 client, QJsonObject request, double timeout = 5.0);
    // The first buffered or arriving object of the client that matches; empty on time-out.
    QJsonObject waitFor(qint32 client, const std::function<bool(const QJsonObject&)>& match, double timeout = 5.0);
    QJsonObject waitForUpdate(qint32 client, const QString& type, double timeout = 5.0);
    QString waitForAuthState(qint32 client, const QString& type, double timeout = 5.0);
    // Everything that arrives until nothing came for `quiet` seconds (buffered objects first).
    std::vector<QJsonObject> drain(double quiet = 0.2);

    // Stand-in only: reset, load a fixture and assert on the schema log.
    void resetWith(const QString& fixtureName);
    QJsonArray schemaViolations() const;
    // Parameters, phone, code and password as needed; returns the final authorization state type.
    QString signIn(qint32 client, const QString& phone, const QString& code, const QString& password = QString());
    QString databaseDir(qint32 client);

    std::shared_ptr<TdBindings> td;

private:
    bool pump(double timeout);
    std::deque<QJsonObject> _buffer;
    qint64 _extra = 0;
    std::vector<std::unique_ptr<QTemporaryDir>> _dirs;
    std::map<qint32, QString> _dirByClient;
};

QJsonObject parametersRequest(const QString& dir);

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

// A test against the stand-in with a fresh world from `basic.json`; every test ends with an
// empty schema log, so a request or reply shape TDLib would not know fails the test.
class StandinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<StandinHarness>(StandinHarness::standinPath());
        h->resetWith(fixtureName());
    }
    void TearDown() override
    {
        if (expectCleanSchemaLog)
            EXPECT_TRUE(h->schemaViolations().isEmpty())
                << QJsonDocument(h->schemaViolations()).toJson().toStdString();
    }
    virtual QString fixtureName() const { return QStringLiteral("basic.json"); }
    static QString type(const QJsonObject& o) { return o.value(QStringLiteral("@type")).toString(); }
    qint32 readyClient(const QString& phone = QStringLiteral("+15550001001"), const QString& code = QStringLiteral("12345"))
    {
        const qint32 c = h->createClient();
        EXPECT_EQ(h->signIn(c, phone, code), QStringLiteral("authorizationStateReady"));
        return c;
    }

    std::unique_ptr<StandinHarness> h;
    bool expectCleanSchemaLog = true;
};

inline QJsonObject obj(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    return QJsonObject(fields);
}
