#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace TdStandin {

struct DownloadState
{
    qint64 downloaded = 0;
    bool active = false;
    bool completed = false;
    QString localPath;
    quint64 generation = 0; // bumps on cancel so that queued progress steps stop
    bool synchronousPending = false;
};

// What one TDLib client id knows: its authorization state, database folder, which chats it has
// been told about, its options, proxies and downloads.
struct ClientState
{
    qint32 id = 0;
    bool started = false; // got its first request; updates flow only after that
    bool closed = false;
    bool parametersSet = false;
    QJsonObject authState;
    QString databaseDirectory, filesDirectory;
    int account = -1;        // signed-in account
    int pendingAccount = -1; // account named by the phone number, before sign-in completes
    QString qrToken;
    int codeSends = 0;
    std::set<qint64> knownChats, knownUsers;
    std::map<QString, int> loadedInList;
    std::map<QString, QJsonObject> options; // name -> optionValue object
    std::vector<QJsonObject> proxies;       // addedProxy objects
    qint32 nextProxyId = 1;
    std::map<qint32, DownloadState> downloads;
    std::map<qint32, qint64> pendingSends; // temporary id -> chat id
    std::vector<std::string> beforeStart;   // updates queued before the first request
    QJsonArray requestLog;

    QString authType() const { return authState.value(QStringLiteral("@type")).toString(); }
    bool isReady() const { return authType() == QLatin1String("authorizationStateReady"); }
};

} // namespace TdStandin
