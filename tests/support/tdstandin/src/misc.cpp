// Options and language packs.
#include "builders.h"

#include <set>

namespace TdStandin {

namespace {

// Builds a QString from a Latin-1 literal. Every JSON key and TDLib type name in this file goes
// through it.
QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// Returns true once the client has set its parameters. Otherwise it has already sent a 400 error,
// so the caller must return at once rather than send a second reply.
bool requireParameters(Engine& e, ClientState& c, const Request& r)
{
    if (c.parametersSet)
        return true;
    e.replyError(c, r, 400, t("Initialization parameters are needed: call setTdlibParameters first"));
    return false;
}

void getOption(Engine& e, ClientState& c, const Request& r)
{
    const QString name = r.object.value(t("name")).toString();
    auto it = c.options.find(name);
    // Once parameters are set, unix_time always comes live from the engine clock, even if a stored
    // value exists under that name.
    if (name == QLatin1String("unix_time") && c.parametersSet) {
        e.reply(c, r, optionValue(QJsonValue(e.unixTime())));
        return;
    }
    // An option that was never set, or was erased, reads back as optionValueEmpty rather than as
    // an error.
    e.reply(c, r, it == c.options.end() ? QJsonObject{{t("@type"), t("optionValueEmpty")}} : it->second);
}

// Options an application may change; TDLib refuses the rest with "Option can't be set".
const std::set<QString>& writableOptions()
{
    // Built once, on the first call. std::set keeps a single copy of any repeated name.
    static const std::set<QString> s{
        t("online"), t("language_pack_id"), t("localization_target"), t("language_pack_database_path"),
        t("ignore_background_updates"), t("ignore_default_disable_notification"), t("use_storage_optimizer"),
        t("use_pfs"), t("disable_animated_emoji"), t("disable_top_chats"), t("disable_contact_registered_notifications"),
        t("prefer_ipv6"), t("notification_group_count_max"), t("notification_group_size_max"),
        t("ignore_sensitive_content_restrictions"), t("is_location_visible"), t("disable_persistent_network_statistics"),
        t("disable_time_adjustment_protection"), t("storage_max_files_size"), t("storage_max_time_from_last_access"),
        t("ignore_file_names"), t("reuse_uploaded_photos_by_hash"), t("always_parse_markdown"),
        t("ignore_inline_thumbnails"), t("disable_network_statistics"), t("disable_sent_scheduled_message_notifications"),
        t("ignore_platform_restrictions"), t("message_unload_delay"), t("process_pinned_messages_as_mentions"),
        t("use_quick_ack"), t("connection_parameters"), t("drop_notification_ids"), t("utc_time_offset"),
        t("is_emulator"), t("ignore_server_deletes_and_reads"), t("localization_target"),
    };
    return s;
}

void setOption(Engine& e, ClientState& c, const Request& r)
{
    const QString name = r.object.value(t("name")).toString();
    // Names outside the writable set are refused before anything is stored or announced.
    if (!writableOptions().count(name)) {
        e.replyError(c, r, 400, t("Option can't be set"));
        return;
    }
    // toObject() yields an empty object for a missing or non-object value, and that case is
    // treated as optionValueEmpty.
    QJsonObject value = r.object.value(t("value")).toObject();
    if (value.isEmpty())
        value = {{t("@type"), t("optionValueEmpty")}};
    // An empty value deletes the option, so a later getOption returns optionValueEmpty for it.
    if (value.value(t("@type")).toString() == QLatin1String("optionValueEmpty"))
        c.options.erase(name);
    else
        c.options[name] = value;
    // The updateOption notification is queued before the ok reply, so a client sees the change
    // announced before its request completes.
    e.update(c, {{t("@type"), t("updateOption")}, {t("name"), name}, {t("value"), value}});
    e.reply(c, r, ok());
}

// With no packs configured, a single English pack with id "en" stands in. Both string counts are
// the number of keys stored for that id, so each pack looks fully translated. plural_code is the
// first two characters of the id, e.g. "pt-br" gives "pt". The schema fills any other
// languagePackInfo fields.
QJsonArray languagePacks(const Engine& e)
{
    QJsonArray packs = e.world.languagePacks;
    if (packs.isEmpty())
        packs.append(QJsonObject{{t("id"), t("en")}, {t("name"), t("English")}, {t("native_name"), t("English")}});
    QJsonArray out;
    for (const auto& pv : packs) {
        const QJsonObject p = pv.toObject();
        const qint64 count = e.world.languagePackStrings.value(p.value(t("id")).toString()).toObject().size();
        out.append(TdSchema::shared().complete(t("languagePackInfo"),
                                               {{t("@type"), t("languagePackInfo")},
                                                {t("id"), p.value(t("id")).toString()},
                                                {t("name"), p.value(t("name")).toString()},
                                                {t("native_name"), p.value(t("native_name")).toString()},
                                                {t("plural_code"), p.value(t("id")).toString().left(2)},
                                                {t("is_official"), true},
                                                {t("is_installed"), true},
                                                {t("total_string_count"), count},
                                                {t("translated_string_count"), count},
                                                {t("translation_url"), QString()}}));
    }
    return out;
}

void getLocalizationTargetInfo(Engine& e, ClientState& c, const Request& r)
{
    if (!requireParameters(e, c, r))
        return;
    e.reply(c, r, {{t("@type"), t("localizationTargetInfo")}, {t("language_packs"), languagePacks(e)}});
}

void getLanguagePackStrings(Engine& e, ClientState& c, const Request& r)
{
    if (!requireParameters(e, c, r))
        return;
    const QString id = r.object.value(t("language_pack_id")).toString();
    bool known = false;
    // Pack ids come from languagePacks, so the fallback "en" counts as known even with no stored
    // strings.
    for (const auto& p : languagePacks(e))
        known = known || p.toObject().value(t("id")).toString() == id;
    if (!known) {
        e.replyError(c, r, 400, t("Language pack not found"));
        return;
    }
    const QJsonObject strings = e.world.languagePackStrings.value(id).toObject();
    QStringList keys;
    for (const auto& k : r.object.value(t("keys")).toArray())
        keys.append(k.toString());
    // An empty or missing keys list returns every stored string for the pack.
    if (keys.isEmpty())
        keys = strings.keys();
    QJsonArray out;
    for (const QString& key : keys) {
        QJsonObject s{{t("@type"), t("languagePackString")}, {t("key"), key}};
        // A requested key with no stored text still gets an entry, just without a value field.
        if (strings.contains(key))
            s.insert(t("value"), QJsonObject{{t("@type"), t("languagePackStringValueOrdinary")},
                                               {t("value"), strings.value(key).toString()}});
        out.append(s);
    }
    e.reply(c, r, {{t("@type"), t("languagePackStrings")}, {t("strings"), out}});
}

} // namespace

// Maps each request @type to its handler. Assignment replaces any handler already registered under
// the same name.
void registerMiscHandlers(std::unordered_map<QString, Handler>& h)
{
    h[t("getOption")] = getOption;
    h[t("setOption")] = setOption;
    h[t("getLocalizationTargetInfo")] = getLocalizationTargetInfo;
    h[t("getLanguagePackStrings")] = getLanguagePackStrings;
}

} // namespace TdStandin
