#pragma once

#include "support/event_pump.h"
#include "support/manual_timers.h"

#include "platform/preferences.h"
#include "settings/secret_store.h"
#include "tdlib/td_client.h"
#include "tdlib/td_timer_source.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

using HandClock = ManualTimers;

// A TdClient over the TDLib stand-in with the world of fixtures/world/downloads.json, its TDLib
// folders and preferences in a temporary folder and a hand-moved clock. Slot 0 is signed in as
// the first account; every test ends with an empty schema log.
class StandinClientTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new slot signed in with the account of `phone`, left inactive.
    int addSignedInSlot(const QString& phone, const QString& code);
    bool signIn(int slot, const QString& phone, const QString& code);
    QJsonObject control(const QJsonObject& request);
    // Requests the stand-in received from the client of `slot`, of one "@type".
    QList<QJsonObject> requestsOf(int slot, const QString& type);

    QTemporaryDir _tmp;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<SecretStore> _secrets;
    std::shared_ptr<HandClock> _clock = std::make_shared<HandClock>();
    std::unique_ptr<TdClient> _client;
};
