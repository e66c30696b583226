/*
 * Stores a signed-in session as a tagged JSON line in a binlog file, and converts between that
 * file and a base64url session string. exportSessionString reads the file with readBinlog, checks
 * the user, and packs the DC id, api id, test flag, auth key, user id and bot flag into 271 bytes.
 * importSessionString decodes such a string, rebuilds a BinlogInfo and writes it with writeBinlog.
 * Failures set one process-wide message that lastError reads, and every returned C string lives in
 * a per-thread buffer that stays valid until the next call of the same function on that thread.
 */
#include "session_string.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <mutex>
#include <string>

namespace TdStandin {

namespace {
// Not TDLib's binlog format: a tagged JSON line the stand-in alone reads back.
constexpr char kMagic[] = "KELM-STANDIN-BINLOG 1\n";
// Decoded session layout: 1 DC byte + 4 api id bytes + 1 test-mode byte + 256 key bytes + 8 user
// id bytes + 1 bot byte = 271.
constexpr int kSessionSize = 271;

// Guards g_lastError, which every thread shares. t_exported is per thread, so the pointer
// exportSessionString returns is not overwritten by calls on other threads.
std::mutex g_mutex;
std::string g_lastError;
thread_local std::string t_exported;

// Replaces any earlier message. The success paths leave it as it is, so lastError can still report
// an older failure after a later call succeeds.
void setError(const QString& text)
{
    std::lock_guard lock(g_mutex);
    g_lastError = text.toStdString();
}
} // namespace

bool writeBinlog(const QString& path, const BinlogInfo& info)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves any previous binlog intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The user id is kept as a decimal string so that 64-bit ids survive JSON numbers, which are
    // doubles. The key is stored as hex.
    const QJsonObject o{{QStringLiteral("user_id"), QString::number(info.userId)},
                        {QStringLiteral("dc_id"), info.dcId},
                        {QStringLiteral("auth_key"), QString::fromLatin1(info.authKey.toHex())}};
    f.write(kMagic);
    f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    return f.commit();
}

std::optional<BinlogInfo> readBinlog(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 64 KiB is read, which is far more than one magic line and a compact object need.
    const QByteArray all = f.read(1 << 16);
    if (!all.startsWith(kMagic))
        return std::nullopt;
    // sizeof includes the literal's terminating NUL, hence the -1 to skip exactly the magic text.
    // Broken JSON gives an empty object, so userId stays 0 and the check below rejects it.
    const QJsonObject o = QJsonDocument::fromJson(all.mid(int(sizeof(kMagic) - 1))).object();
    BinlogInfo info;
    info.userId = o.value(QStringLiteral("user_id")).toString().toLongLong();
    info.dcId = o.value(QStringLiteral("dc_id")).toInt();
    info.authKey = QByteArray::fromHex(o.value(QStringLiteral("auth_key")).toString().toLatin1());
    // Zero user ids are rejected, and so is any key that is not exactly 256 bytes after hex
    // decoding.
    if (info.userId == 0 || info.authKey.size() != 256)
        return std::nullopt;
    return info;
}

// The third argument is ignored. A userId of 0 accepts whichever user the binlog holds.
const char* exportSessionString(const char* binlogPath, int32_t apiId, int32_t, int64_t userId)
{
    const auto info = readBinlog(QString::fromUtf8(binlogPath ? binlogPath : ""));
    if (!info) {
        setError(QStringLiteral("No signed-in session in binlog %1").arg(QString::fromUtf8(binlogPath ? binlogPath : "")));
        return nullptr;
    }
    if (userId != 0 && userId != info->userId) {
        setError(QStringLiteral("Binlog belongs to user %1, not %2").arg(info->userId).arg(userId));
        return nullptr;
    }
    QByteArray raw;
    // The DC id is truncated to one byte. The api id and, below, the user id are written
    // big-endian, most significant byte first.
    raw.append(char(info->dcId));
    for (int shift = 24; shift >= 0; shift -= 8)
        raw.append(char((quint32(apiId) >> shift) & 0xFF));
    raw.append(char(0)); // test mode
    raw.append(info->authKey);
    for (int shift = 56; shift >= 0; shift -= 8)
        raw.append(char((quint64(info->userId) >> shift) & 0xFF));
    raw.append(char(0)); // bot
    t_exported = raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
    return t_exported.c_str();
}

int32_t importSessionString(const char* session, const char* binlogPath)
{
    // Standard base64 '+' and '/' are mapped to the url-safe alphabet, so either form decodes.
    QByteArray text = QByteArray(session ? session : "").trimmed();
    text.replace('+', '-').replace('/', '_');
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // Return codes: 1 for bad encoding or length, 2 for invalid contents, 3 for a write failure, 0
    // for success.
    if (!decoded || decoded.decoded.size() != kSessionSize) {
        setError(QStringLiteral("Session string is not %1 bytes of base64url").arg(kSessionSize));
        return 1;
    }
    const QByteArray& raw = decoded.decoded;
    BinlogInfo info;
    info.dcId = quint8(raw[0]);
    // Bytes 1–4 (api id), byte 5 (test mode) and byte 270 (bot) are not read back. The key is
    // taken from offsets 6–261 and the user id from 262–269, big-endian.
    info.authKey = raw.mid(6, 256);
    for (int i = 0; i < 8; ++i)
        info.userId = (info.userId << 8) | quint8(raw[262 + i]);
    // A key of 256 zero bytes counts as invalid, just like a DC id or user id of zero.
    if (info.dcId == 0 || info.userId == 0 || info.authKey.count('\0') == 256) {
        setError(QStringLiteral("Session string has an invalid DC id, user id or key"));
        return 2;
    }
    if (!writeBinlog(QString::fromUtf8(binlogPath ? binlogPath : ""), info)) {
        setError(QStringLiteral("Can't write binlog %1").arg(QString::fromUtf8(binlogPath ? binlogPath : "")));
        return 3;
    }
    return 0;
}

const char* lastError()
{
    // The message is copied under the lock into a per-thread buffer, so the returned pointer
    // survives another thread calling setError. The function returns null when no error has been
    // recorded.
    static thread_local std::string copy;
    std::lock_guard lock(g_mutex);
    if (g_lastError.empty())
        return nullptr;
    copy = g_lastError;
    return copy.c_str();
}

} // namespace TdStandin
