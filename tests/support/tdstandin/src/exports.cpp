// The C interface of libtdjson, plus the session-string extras of the application's own build.
#include "engine.h"
#include "session_string.h"

#include <cstdint>

#define KELM_EXPORT extern "C" __attribute__((visibility("default")))

// Each export forwards to the shared engine. The returned strings are owned by the engine and are
// overwritten by the next call of the same kind.
KELM_EXPORT int td_create_client_id()
{
    return TdStandin::Engine::shared().createClient();
}

KELM_EXPORT void td_send(int client_id, const char* request)
{
    TdStandin::Engine::shared().send(client_id, request);
}

KELM_EXPORT const char* td_receive(double timeout)
{
    return TdStandin::Engine::shared().receive(timeout);
}

KELM_EXPORT const char* td_execute(const char* request)
{
    return TdStandin::Engine::shared().execute(request);
}

// The session-string extras take no engine lock and do not touch the engine's state.
KELM_EXPORT const char* td_kelm_export_session_string(const char* binlog_path, int32_t api_id, int32_t reserved,
                                                     int64_t user_id)
{
    return TdStandin::exportSessionString(binlog_path, api_id, reserved, user_id);
}

KELM_EXPORT int32_t td_kelm_import_session_string(const char* session, const char* binlog_path)
{
    return TdStandin::importSessionString(session, binlog_path);
}

KELM_EXPORT const char* td_kelm_last_error()
{
    return TdStandin::lastError();
}
