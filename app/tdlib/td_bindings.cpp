/*
 * Loads the TDLib JSON library with dlopen and resolves its C functions into a TdBindings object.
 * open fails with TdLoadError when the library or any of the four required functions is missing.
 * The session-string and last-error functions are each optional and stay null when absent. The
 * wrapper methods copy the library's C strings into QByteArray values, and they turn null results
 * into nullopt or into thrown errors carrying the library's last-error text when it exists.
 */
#include "tdlib/td_bindings.h"

#include <QFile>

#include <dlfcn.h>

namespace {

void* requireSymbol(void* handle, const char* name)
{
    // Clears any earlier loader error first, so the text read after a failed dlsym belongs to this
    // lookup.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        const char* reason = dlerror();
        throw TdLoadError(std::string("TDLib library lacks ") + name + ": " + (reason ? reason : "not found"));
    }
    return symbol;
}

// The first of the names that resolves, or null when none does.
void* lookupFirstAvailable(void* handle, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // Each attempt clears the error state. A miss is ignored and the next name is tried, in
        // list order.
        dlerror();
        if (void* symbol = dlsym(handle, name)) {
            return symbol;
        }
    }
    return nullptr;
}

} // namespace

QString TdBindings::libraryName()
{
    // An unset or empty variable falls back to the default shared-object name.
    const QString override = qEnvironmentVariable("KELM_TDJSON_LIBRARY");
    return override.isEmpty() ? QStringLiteral("libtdjson.so") : override;
}

std::shared_ptr<TdBindings> TdBindings::open()
{
    return open(libraryName());
}

std::shared_ptr<TdBindings> TdBindings::open(const QString& library)
{
    const QByteArray name = QFile::encodeName(library);
    // RTLD_NOW resolves all symbols at load time, so broken dependencies fail here rather than on
    // a first call. RTLD_LOCAL keeps the library's symbols out of lookups made for other modules.
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw TdLoadError(std::string("cannot open TDLib library ") + name.constData() + ": "
                          + (reason ? reason : "unknown error"));
    }
    // The constructor is private, which is why a plain new is used here instead of make_shared.
    std::shared_ptr<TdBindings> b(new TdBindings());
    b->_handle = handle;
    b->_createClientId = reinterpret_cast<CreateClientIdFn>(requireSymbol(handle, "td_create_client_id"));
    b->_send = reinterpret_cast<SendFn>(requireSymbol(handle, "td_send"));
    b->_receive = reinterpret_cast<ReceiveFn>(requireSymbol(handle, "td_receive"));
    b->_execute = reinterpret_cast<ExecuteFn>(requireSymbol(handle, "td_execute"));
    // Each optional function takes the first exported name of its pair. A null result marks it
    // unavailable, which hasExport, hasImport and hasLastError report.
    b->_export = reinterpret_cast<ExportFn>(
        lookupFirstAvailable(handle, {"td_kelm_export_session_string", "td_dravit_export_session_string"}));
    b->_import = reinterpret_cast<ImportFn>(
        lookupFirstAvailable(handle, {"td_kelm_import_session_string", "td_dravit_import_session_string"}));
    b->_lastError = reinterpret_cast<LastErrorFn>(lookupFirstAvailable(handle, {"td_kelm_last_error", "td_dravit_last_error"}));
    return b;
}

int32_t TdBindings::createClientId() const
{
    return _createClientId();
}

void TdBindings::send(int32_t clientId, const QByteArray& request) const
{
    _send(clientId, request.constData()); // QByteArray data is always NUL-terminated
}

std::optional<QByteArray> TdBindings::execute(const QByteArray& request) const
{
    // A null reply maps to nullopt; otherwise the text is copied before returning.
    const char* reply = _execute(request.constData());
    if (reply == nullptr) {
        return std::nullopt;
    }
    return QByteArray(reply);
}

std::optional<QByteArray> TdBindings::lastErrorText() const
{
    if (_lastError == nullptr) {
        return std::nullopt;
    }
    const char* text = _lastError();
    if (text == nullptr) {
        return std::nullopt;
    }
    return QByteArray(text);
}

QByteArray TdBindings::exportSessionString(const QString& binlogPath, int32_t apiId, int64_t userId) const
{
    if (_export == nullptr) {
        throw TdUnsupportedError("TDLib session string export is unavailable");
    }
    // The path is handed over as UTF-8, while open encodes its library name with
    // QFile::encodeName.
    const QByteArray path = binlogPath.toUtf8();
    const char* result = _export(path.constData(), apiId, 0, userId);
    // A null result means failure. The reason comes from the library's last-error text, or a fixed
    // message when that function is absent or returns null.
    if (result == nullptr) {
        const QByteArray reason = lastErrorText().value_or(QByteArrayLiteral("Unknown TDLib session string export error"));
        throw TdStateError(reason.toStdString());
    }
    return QByteArray(result);
}

void TdBindings::importSessionString(const QByteArray& sessionString, const QString& binlogPath) const
{
    if (_import == nullptr) {
        throw TdUnsupportedError("TDLib session string import is unavailable");
    }
    const QByteArray path = binlogPath.toUtf8();
    const int32_t rc = _import(sessionString.constData(), path.constData());
    // Any nonzero return code counts as failure and is reported the same way as an export failure.
    if (rc != 0) {
        const QByteArray reason = lastErrorText().value_or(QByteArrayLiteral("Unknown TDLib session string import error"));
        throw TdStateError(reason.toStdString());
    }
}
