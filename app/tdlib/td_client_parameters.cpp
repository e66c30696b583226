// The TDLib parameters every client gets.
#include "tdlib/td_client.h"

#include "build_settings.h"
#include "platform/preferences.h"
#include "settings/api_credentials_config.h"
#include "settings/secret_store.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// Removes every run of whitespace anywhere in the text, not only at the ends, so each value sent
// below is a single token.
QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

QString systemLanguageCode()
{
    // Keeps the part of the system locale name before the first underscore: "de_AT" gives "de",
    // and a name without an underscore is kept whole.
    const QString code = withoutBlanks(QLocale::system().name().section(QLatin1Char('_'), 0, 0));
    // "C" and "POSIX" are locale names of no language; TDLib wants a language tag.
    if (code.isEmpty() || code == QLatin1String("C") || code == QLatin1String("POSIX")) {
        return QStringLiteral("en");
    }
    return code;
}

QString systemVersion()
{
    const QString version = withoutBlanks(QSysInfo::productVersion());
    // An empty product version, or Qt's "unknown", falls back to the fixed text "windows"; any
    // other version is sent with its blanks removed.
    return version.isEmpty() || version == QLatin1String("unknown") ? QStringLiteral("windows") : version;
}

} // namespace

QJsonObject TdClient::tdlibParameters(int slot) const
{
    // The built-in credentials are used unless both stores are set and the saved pair passes
    // isUsable; the saved hash is trimmed of outer spaces.
    qint64 apiId = BuildSettings::defaultApiId;
    QString apiHash = QString::fromLatin1(BuildSettings::defaultApiHash);
    if (_prefs != nullptr && _secrets != nullptr) {
        const ApiCredentialsConfig own = ApiCredentialsConfig::fromPrefs(*_prefs, *_secrets);
        if (own.isUsable()) {
            apiId = own.apiId;
            apiHash = own.apiHash.trimmed();
        }
    }
    // The files folder sits inside the slot's database folder, so wiping that folder also removes
    // the slot's downloaded files.
    const QString database = databaseDirectory(slot);
    return QJsonObject{
        {"@type", "setTdlibParameters"},
        {"use_test_dc", false},
        {"database_directory", database},
        {"files_directory", database + QStringLiteral("/files")},
        {"use_file_database", true},
        {"use_chat_info_database", true},
        {"use_message_database", true},
        {"use_secret_chats", true},
        {"api_id", apiId},
        {"api_hash", apiHash},
        {"system_language_code", systemLanguageCode()},
        {"device_model", "Desktop"},
        {"system_version", systemVersion()},
        {"application_version", "1.0"},
    };
}

void TdClient::_sendParameters(int32_t clientId)
{
    // A client id with no slot gets nothing; _closeClientForSlot removes a closing client's entry
    // first.
    const auto slot = _slotByClient.constFind(clientId);
    if (slot == _slotByClient.constEnd()) {
        return;
    }
    _sendRaw(clientId, tdlibParameters(*slot));
    // Only the active client gets the saved proxy here; an inactive one gets it when setActive
    // makes it active.
    if (clientId == _activeClientId) {
        _applySavedProxyToClientOnce(clientId);
    }
}

void TdClient::sendParametersForActiveClient()
{
    if (_activeClientId != 0) {
        _sendParameters(_activeClientId);
    }
}
