#pragma once

#include "platform/preferences.h"
#include "scripted_td.h"
#include "settings/secret_store.h"
#include "tdlib/td_client.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>

// What an awaited request ended with.
struct Outcome {
    bool finished = false;
    std::optional<QJsonObject> reply;
    std::string errorKind; // "TdError", "TdTimeoutError", "TdStateError", "other"
    std::string errorText;
    qint64 errorCode = 0;
    QString errorMessage;
};

std::shared_ptr<Outcome> track(QCoro::Task<QJsonObject> task);
std::shared_ptr<Outcome> track(QCoro::Task<void> task);

// A TdClient over the scripted library, with its preferences, secrets and TDLib folders in a
// temporary folder and a hand-moved clock.
class TdClientFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the client (preferences may be prepared before).
    TdClient& client();
    // Creates and starts it, and waits until the worker runs.
    TdClient& started();
    // Routes an object as TDLib would hand it over, and waits until it has been routed.
    void deliver(const QJsonObject& object);
    void settle();
    QString dir(const QString& relative = QString()) const;

    QTemporaryDir _tmp;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<SecretStore> _secrets;
    std::shared_ptr<ManualTimers> _timers = std::make_shared<ManualTimers>();
    std::unique_ptr<TdClient> _client;
    ScriptedTd _td;
};
