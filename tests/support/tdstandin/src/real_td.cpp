#include "engine.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#ifndef KELM_STANDIN_REAL_TDJSON
#define KELM_STANDIN_REAL_TDJSON ""
#endif

namespace TdStandin {

// The real libtdjson answers the synchronous text functions (entities, Markdown) offline and
// exactly, so the stand-in hands those to it. KELM_TDJSON_REAL overrides the built-in path.
const char* realExecute(const char* request)
{
    using ExecuteFn = const char* (*)(const char*);
    static ExecuteFn fn = [] () -> ExecuteFn {
        const char* env = std::getenv("KELM_TDJSON_REAL");
        const char* path = (env && *env) ? env : KELM_STANDIN_REAL_TDJSON;
        if (!path || !*path)
            return nullptr;
        void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        auto f = reinterpret_cast<ExecuteFn>(dlsym(handle, "td_execute"));
        if (f)
            f("{\"@type\":\"setLogVerbosityLevel\",\"new_verbosity_level\":0}");
        return f;
    }();
    if (!fn)
        return nullptr;
    static std::mutex m;
    static thread_local std::string result;
    std::lock_guard lock(m);
    const char* r = fn(request);
    if (!r)
        return nullptr;
    result = r;
    return result.c_str();
}

} // namespace TdStandin
