/* Stand-ins with libtdjson's C functions, built in four variants to prove how the binding
   looks its optional functions up:
   FULL: td_kelm_* and td_dravit_* both (kelm must win); DRAVIT: only td_dravit_*;
   BARE: only the four required; NOLASTERROR: export/import that fail, no last-error function. */
#include <stdint.h>
#include <string.h>

/* Default visibility keeps each function exported even when the build hides symbols by default, so
   the binding can find it by name at run time. */
#define EXPORT __attribute__((visibility("default")))

/* A fixed id of 7 that tests can check for. */
EXPORT int32_t td_create_client_id(void) { return 7; }
EXPORT void td_send(int32_t client_id, const char* request) { (void)client_id; (void)request; }
/* Null, so no event is ever received. */
EXPORT const char* td_receive(double timeout) { (void)timeout; return 0; }
EXPORT const char* td_execute(const char* request)
{
    (void)request;
    return "{\"@type\":\"error\",\"code\":400,\"message\":\"fake\"}";
}

#if defined(FAKE_TDJSON_FULL) || defined(FAKE_TDJSON_DRAVIT)
/* Gives null when the path is null or contains "fail", so a test chooses failure by how it names
   the path. Otherwise the tag is copied into a static buffer that outlives the call and is
   overwritten by the next one. */
static const char* session_for(const char* path, const char* tag)
{
    static char buffer[256];
    if (path == 0 || strstr(path, "fail") != 0) {
        return 0;
    }
    strcpy(buffer, tag);
    return buffer;
}
#endif

#if defined(FAKE_TDJSON_FULL)
EXPORT const char* td_kelm_export_session_string(const char* path, int32_t api_id, int32_t reserved, int64_t user_id)
{
    (void)api_id; (void)user_id;
    /* Fails unless reserved is 0, a value the dravit export ignores. */
    return reserved == 0 ? session_for(path, "kelm-session") : 0;
}
EXPORT int32_t td_kelm_import_session_string(const char* session, const char* path)
{
    (void)path;
    /* Returns 0 only for "good". The failure code 3 differs from the dravit import's 5, so a test
       can tell which import ran. */
    return strcmp(session, "good") == 0 ? 0 : 3;
}
EXPORT const char* td_kelm_last_error(void) { return "kelm reason"; }
#endif

#if defined(FAKE_TDJSON_FULL) || defined(FAKE_TDJSON_DRAVIT)
EXPORT const char* td_dravit_export_session_string(const char* path, int32_t api_id, int32_t reserved, int64_t user_id)
{
    (void)api_id; (void)reserved; (void)user_id;
    return session_for(path, "dravit-session");
}
EXPORT int32_t td_dravit_import_session_string(const char* session, const char* path)
{
    (void)path;
    return strcmp(session, "good") == 0 ? 0 : 5;
}
EXPORT const char* td_dravit_last_error(void) { return "dravit reason"; }
#endif

#if defined(FAKE_TDJSON_NOLASTERROR)
/* The export always returns null and the import always 1, and there is no last-error function, so
   failures come with no reason to read. */
EXPORT const char* td_kelm_export_session_string(const char* path, int32_t api_id, int32_t reserved, int64_t user_id)
{
    (void)path; (void)api_id; (void)reserved; (void)user_id;
    return 0;
}
EXPORT int32_t td_kelm_import_session_string(const char* session, const char* path)
{
    (void)session; (void)path;
    return 1;
}
#endif
