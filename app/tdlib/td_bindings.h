#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

// The library could not be opened, or lacks one of the four required functions.
class TdLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The optional session-string functions are not in this TDLib build.
class TdUnsupportedError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The session-string export or import ran and failed; the message is TDLib's reason.
class TdStateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The only place that touches TDLib's native library. It opens libtdjson by name at run time
// (KELM_TDJSON_LIBRARY names another file with the same C functions, e.g. the test stand-in),
// binds the four JSON-interface functions and looks up the three optional session-string
// functions of the application's own TDLib build. Texts returned by the library are copied at
// once and never freed here: they stay owned by the library.
class TdBindings
{
public:
    using CreateClientIdFn = int32_t (*)();
    using SendFn = void (*)(int32_t, const char*);
    using ReceiveFn = const char* (*)(double);
    using ExecuteFn = const char* (*)(const char*);
    using ExportFn = const char* (*)(const char*, int32_t, int32_t, int64_t);
    using ImportFn = int32_t (*)(const char*, const char*);
    using LastErrorFn = const char* (*)();

    // Opens the library (throws TdLoadError). Cheap to call again: the loader shares the module.
    static std::shared_ptr<TdBindings> open();
    // Opens a given file or library name.
    static std::shared_ptr<TdBindings> open(const QString& library);
    // The file or name `open()` uses.
    static QString libraryName();

    int32_t createClientId() const;
    void send(int32_t clientId, const QByteArray& request) const;
    std::optional<QByteArray> execute(const QByteArray& request) const;
    // Bare receive for the receive worker: the text stays valid until the next receive call.
    ReceiveFn receiveFunction() const { return _receive; }

    // Throws TdUnsupportedError when the build has no export, TdStateError when it fails.
    QByteArray exportSessionString(const QString& binlogPath, int32_t apiId, int64_t userId) const;
    // Throws TdUnsupportedError when the build has no import, TdStateError when it fails.
    void importSessionString(const QByteArray& sessionString, const QString& binlogPath) const;

    bool hasExport() const { return _export != nullptr; }
    bool hasImport() const { return _import != nullptr; }
    bool hasLastError() const { return _lastError != nullptr; }

private:
    TdBindings() = default;
    std::optional<QByteArray> lastErrorText() const;

    void* _handle = nullptr;
    CreateClientIdFn _createClientId = nullptr;
    SendFn _send = nullptr;
    ReceiveFn _receive = nullptr;
    ExecuteFn _execute = nullptr;
    ExportFn _export = nullptr;
    ImportFn _import = nullptr;
    LastErrorFn _lastError = nullptr;
};
