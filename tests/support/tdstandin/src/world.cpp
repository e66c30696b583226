#include "world.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace TdStandin {

namespace {

// Accepts a JSON number or a decimal string, so "42" and 42 both give 42. "4x", 1.5, null or a
// missing key give the fallback, because toInteger rejects values that are not whole numbers.
qint64 num(const QJsonObject& o, const char* key, qint64 fallback = 0)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? n : fallback;
    }
    return v.isDouble() ? v.toInteger(fallback) : fallback;
}

// Only a JSON string counts, so "title": 5 or a missing key yields the fallback.
QString str(const QJsonObject& o, const char* key, const QString& fallback = QString())
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

// Only real JSON booleans count; the string "true" or the number 1 gives the fallback.
bool flag(const QJsonObject& o, const char* key, bool fallback = false)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

// Missing fields become zero, false or empty, except date, which falls back to the fixed default.
// entities and content read as empty when they are absent or have another type.
MessageData parseMessage(const QJsonObject& m)
{
    MessageData d;
    d.id = num(m, "id");
    d.senderUserId = num(m, "sender_user_id");
    d.date = qint32(num(m, "date", 1700000000));
    d.editDate = qint32(num(m, "edit_date"));
    d.isOutgoing = flag(m, "is_outgoing");
    d.text = str(m, "text");
    d.entities = m.value(QStringLiteral("entities")).toArray();
    d.content = m.value(QStringLiteral("content")).toObject();
    return d;
}

// Fills c from one fixture chat. Returns false with error set when the type is unknown, when a
// private or secret chat names a user missing from w, or when no id results. index is the chat's
// place in the account's list and only sets the default main-list order.
bool parseChat(const QJsonObject& o, const World& w, int index, ChatData& c, QString& error)
{
    c.kind = str(o, "type", QStringLiteral("private"));
    c.userId = num(o, "user_id");
    c.basicGroupId = num(o, "basic_group_id");
    c.supergroupId = num(o, "supergroup_id");
    c.secretChatId = qint32(num(o, "secret_chat_id"));
    // Without an explicit id, the id is derived from the type. Private uses the user id; secret
    // gives -2000000000000 + secret_chat_id (7 gives -1999999999993); basicGroup negates the group
    // id (9 gives -9); supergroup and channel give -1000000000000 - supergroup_id (5 gives
    // -1000000000005).
    qint64 id = num(o, "id");
    if (c.kind == QLatin1String("private") || c.kind == QLatin1String("secret")) {
        if (!w.user(c.userId)) {
            error = QStringLiteral("chat %1 names unknown user %2").arg(id).arg(c.userId);
            return false;
        }
        if (id == 0)
            id = c.kind == QLatin1String("private") ? c.userId : -2000000000000LL + c.secretChatId;
    } else if (c.kind == QLatin1String("basicGroup")) {
        if (id == 0)
            id = -c.basicGroupId;
    } else if (c.kind == QLatin1String("supergroup") || c.kind == QLatin1String("channel")) {
        if (id == 0)
            id = -1000000000000LL - c.supergroupId;
    } else {
        error = QStringLiteral("chat type \"%1\" is not one of private, basicGroup, supergroup, channel, secret").arg(c.kind);
        return false;
    }
    // A derived id can still be zero, for example a basicGroup chat with no basic_group_id.
    if (id == 0) {
        error = QStringLiteral("chat without an id");
        return false;
    }
    c.id = id;
    c.title = str(o, "title");
    // An untitled chat tied to a known user takes "first last" trimmed, so a user with no last
    // name gives just the first name. User 0 never exists, because load rejects user ids below 1.
    if (c.title.isEmpty() && w.user(c.userId)) {
        const UserData* u = w.user(c.userId);
        c.title = (u->firstName + QLatin1Char(' ') + u->lastName).trimmed();
    }
    c.photoFileId = qint32(num(o, "photo_file_id"));
    c.unreadCount = qint32(num(o, "unread_count"));
    c.unreadMentionCount = qint32(num(o, "unread_mention_count"));
    c.lastReadInboxMessageId = num(o, "last_read_inbox_message_id");
    c.lastReadOutboxMessageId = num(o, "last_read_outbox_message_id");
    c.muted = flag(o, "muted");
    c.memberCount = qint32(num(o, "member_count"));
    c.description = str(o, "description");
    // Listed positions default to the main list, order 0 and not pinned. Without positions, index
    // 0 gets order 1000000 and index 1 gets 999999, so earlier fixture chats sort higher.
    if (o.contains(QStringLiteral("positions"))) {
        for (const auto& pv : o.value(QStringLiteral("positions")).toArray()) {
            const QJsonObject p = pv.toObject();
            c.positions.push_back({str(p, "list", QStringLiteral("main")), num(p, "order"), flag(p, "is_pinned")});
        }
    } else {
        // Chats without positions line up in the main list in fixture order.
        c.positions.push_back({QStringLiteral("main"), 1000000 - index, false});
    }
    // Messages are keyed by id, so a repeated id keeps the last one listed.
    for (const auto& mv : o.value(QStringLiteral("messages")).toArray()) {
        MessageData m = parseMessage(mv.toObject());
        c.messages[m.id] = m;
    }
    // Generated messages are added after the listed ones and replace any with the same id. With
    // count 3 and the default first_id and step of 1048576, the ids are 1048576, 2097152 and
    // 3145728, dated first_date, +60 and +120 seconds, with texts "Message 1" to "Message 3". The
    // sender defaults to the chat's user_id, and a missing count generates nothing.
    const QJsonObject gen = o.value(QStringLiteral("generate_history")).toObject();
    if (!gen.isEmpty()) {
        const qint64 count = num(gen, "count");
        const qint64 first = num(gen, "first_id", 1048576);
        const qint64 step = num(gen, "step", 1048576);
        const qint64 date = num(gen, "first_date", 1700000000);
        const qint64 sender = num(gen, "sender_user_id", c.userId);
        const QString prefix = str(gen, "text_prefix", QStringLiteral("Message "));
        for (qint64 i = 0; i < count; ++i) {
            MessageData m;
            m.id = first + i * step;
            m.senderUserId = sender;
            m.date = qint32(date + i * 60);
            m.text = prefix + QString::number(i + 1);
            c.messages[m.id] = m;
        }
    }
    return true;
}

} // namespace

// Keeps only digit characters, so "+1 (555) 010" becomes "1555010"; this lets phone numbers
// compare regardless of formatting.
QString digitsOnly(const QString& phone)
{
    QString out;
    for (QChar ch : phone)
        if (ch.isDigit())
            out.append(ch);
    return out;
}

// Derives a deterministic 256-byte key from the phone. Each round hashes the previous seed with
// SHA-256 and appends the 32-byte digest, so eight rounds fill it and left trims the result to
// exactly 256 bytes. The same phone always yields the same key.
QByteArray defaultAuthKey(const QString& phone)
{
    QByteArray key;
    QByteArray seed = "kelm-standin:" + phone.toUtf8();
    while (key.size() < 256) {
        seed = QCryptographicHash::hash(seed, QCryptographicHash::Sha256);
        key.append(seed);
    }
    return key.left(256);
}

// Matches on digits only. An input with no digits returns -1 instead of matching an account whose
// number also has none. Returns the index of the first match.
int World::accountByPhone(const QString& phone) const
{
    const QString d = digitsOnly(phone);
    for (size_t i = 0; i < accounts.size(); ++i)
        if (!d.isEmpty() && digitsOnly(accounts[i].phoneNumber) == d)
            return int(i);
    return -1;
}

// Returns the first account index with that user id, or -1. Asking for 0 can match a registering
// account that has no user_id.
int World::accountByUserId(qint64 userId) const
{
    for (size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].userId == userId)
            return int(i);
    return -1;
}

// The pointer points into users and stays valid until that entry is erased or the World is
// destroyed.
const UserData* World::user(qint64 id) const
{
    auto it = users.find(id);
    return it == users.end() ? nullptr : &it->second;
}

// Users are read before accounts, because parseChat and the account check look users up in w. The
// first bad entry returns nullopt with error set. A repeated user or file id replaces the earlier
// entry.
std::optional<World> World::load(const QJsonObject& fixture, const QString& dir, QString& error)
{
    World w;
    w.fixtureDir = dir;
    w.options = fixture.value(QStringLiteral("options")).toObject();
    w.historyFirstPage = qint32(num(fixture, "history_first_page"));
    for (const auto& uv : fixture.value(QStringLiteral("users")).toArray()) {
        const QJsonObject o = uv.toObject();
        UserData u;
        u.id = num(o, "id");
        if (u.id <= 0) {
            error = QStringLiteral("a user needs a positive id");
            return std::nullopt;
        }
        u.firstName = str(o, "first_name");
        u.lastName = str(o, "last_name");
        u.username = str(o, "username");
        u.phoneNumber = str(o, "phone_number");
        u.bio = str(o, "bio");
        u.status = str(o, "status", u.status);
        u.isContact = flag(o, "is_contact");
        u.isPremium = flag(o, "is_premium");
        u.isBot = flag(o, "is_bot");
        u.photoFileId = qint32(num(o, "photo_file_id"));
        w.users[u.id] = u;
    }
    for (const auto& fv : fixture.value(QStringLiteral("files")).toArray()) {
        const QJsonObject o = fv.toObject();
        FileData f;
        f.id = qint32(num(o, "id"));
        const QString path = str(o, "path");
        if (!path.isEmpty()) {
            // Relative paths are resolved against the fixture directory, and the file must exist
            // at load time.
            f.sourcePath = QFileInfo(path).isAbsolute() ? path : QDir(dir).filePath(path);
            if (!QFileInfo::exists(f.sourcePath)) {
                error = QStringLiteral("file %1: %2 does not exist").arg(f.id).arg(f.sourcePath);
                return std::nullopt;
            }
        }
        // Size defaults to the source file's size on disk, or 0 when no path is given.
        f.size = num(o, "size", f.sourcePath.isEmpty() ? 0 : QFileInfo(f.sourcePath).size());
        // The default name comes from the path as written, so "media/a.jpg" gives "a.jpg"; with no
        // path the name is empty.
        f.name = str(o, "name", QFileInfo(path).fileName());
        f.downloaded = flag(o, "downloaded");
        if (f.id <= 0) {
            error = QStringLiteral("a file needs a positive id");
            return std::nullopt;
        }
        w.files[f.id] = f;
    }
    for (const auto& lv : fixture.value(QStringLiteral("language_packs")).toArray()) {
        const QJsonObject o = lv.toObject();
        w.languagePacks.append(o);
        // Strings are indexed by the pack's id. A later pack with the same id replaces the earlier
        // strings, while both packs stay in languagePacks.
        w.languagePackStrings.insert(str(o, "id"), o.value(QStringLiteral("strings")).toObject());
    }
    for (const auto& av : fixture.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject o = av.toObject();
        AccountData a;
        a.phoneNumber = str(o, "phone_number");
        a.code = str(o, "code", QStringLiteral("12345"));
        a.password = str(o, "password");
        a.passwordHint = str(o, "password_hint");
        a.needsRegistration = flag(o, "needs_registration");
        a.codeType = str(o, "code_type", a.codeType);
        a.nextCodeType = str(o, "next_code_type", a.nextCodeType);
        // Both code types must be full authenticationCodeType names. An empty nextCodeType passes
        // and means there is no resend type.
        for (const QString& type : {a.codeType, a.nextCodeType})
            if (!type.isEmpty() && !type.startsWith(QLatin1String("authenticationCodeType"))) {
                error = QStringLiteral("account %1: %2 is not an authenticationCodeType").arg(a.phoneNumber, type);
                return std::nullopt;
            }
        a.userId = num(o, "user_id");
        a.dcId = qint32(num(o, "dc_id", 2));
        // The key is derived from the phone number as written, not from its digits, so "+1 555"
        // and "1555" give different keys.
        a.authKey = o.contains(QStringLiteral("auth_key_hex")) ? QByteArray::fromHex(str(o, "auth_key_hex").toLatin1())
                                                                : defaultAuthKey(a.phoneNumber);
        // An account that registers may name no existing user; every other account needs its
        // user_id in users. A hex key of any length other than 256 bytes fails here.
        if (a.phoneNumber.isEmpty() || (!a.needsRegistration && !w.user(a.userId)) || a.authKey.size() != 256) {
            error = QStringLiteral("account %1 needs a phone number, a known user_id (unless it registers) and a 256-byte key")
                        .arg(a.phoneNumber);
            return std::nullopt;
        }
        for (const auto& fv : o.value(QStringLiteral("folders")).toArray()) {
            const QJsonObject f = fv.toObject();
            a.folders.push_back({qint32(num(f, "id")), str(f, "title"), str(f, "icon_name")});
        }
        const QJsonArray chats = o.value(QStringLiteral("chats")).toArray();
        // A failing chat leaves error as parseChat set it. Chats that end up with the same id
        // replace earlier ones in a.chats.
        for (qsizetype i = 0; i < chats.size(); ++i) {
            ChatData c;
            if (!parseChat(chats.at(i).toObject(), w, int(i), c, error))
                return std::nullopt;
            a.chats[c.id] = c;
        }
        w.accounts.push_back(a);
    }
    return w;
}

} // namespace TdStandin
