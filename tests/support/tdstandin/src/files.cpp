// Files: getFile, downloadFile with progress updates, cancelDownloadFile.
#include "builders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TdStandin {

namespace {

QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// Accepts file_id as a JSON number or a numeric string. On failure the error reply is already
// queued, and nullptr tells the handler to stop.
const FileData* fileOrError(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return nullptr;
    const QJsonValue v = r.object.value(t("file_id"));
    auto it = e.world.files.find(qint32(v.isString() ? v.toString().toLongLong() : v.toInteger()));
    if (it == e.world.files.end()) {
        e.replyError(c, r, 400, t("Invalid file identifier"));
        return nullptr;
    }
    return &it->second;
}

// Puts the downloaded copy where TDLib would: under the client's files folder.
QString materialize(const ClientState& c, const FileData& f)
{
    // Falls back to the system temp folder when the client set no files directory. The "documents"
    // subfolder is created if missing.
    const QString dir = QDir(c.filesDirectory.isEmpty() ? QDir::tempPath() : c.filesDirectory).filePath(t("documents"));
    QDir().mkpath(dir);
    // The file id is put in front of the name, so two files with the same name do not collide:
    // file 7 named "a.pdf" becomes "7_a.pdf", and a file with no name becomes "file_7".
    const QString base = QFileInfo(f.name).fileName().isEmpty() ? QStringLiteral("file_%1").arg(f.id)
                                                                 : QStringLiteral("%1_%2").arg(f.id).arg(QFileInfo(f.name).fileName());
    const QString path = QDir(dir).filePath(base);
    QFile::remove(path);
    if (!f.sourcePath.isEmpty()) {
        QFile::copy(f.sourcePath, path);
    } else {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(int(std::min<qint64>(f.size, 64 << 20)), '\0'));
    }
    return path;
}

// One step of a download's progress chain. A stale generation, an inactive download or a removed
// file ends the chain silently, which is how cancellation stops pending steps. With size 1000 and
// 4 steps, steps 1 to 3 report 250, 500 and 750 bytes, and step 4 writes the file and reports
// completion.
void step(Engine& e, ClientState& c, qint32 fileId, quint64 generation, int n, Request origin)
{
    auto it = c.downloads.find(fileId);
    const auto fit = e.world.files.find(fileId);
    if (it == c.downloads.end() || fit == e.world.files.end() || it->second.generation != generation || !it->second.active)
        return;
    DownloadState& d = it->second;
    const FileData& f = fit->second;
    const int steps = std::max(1, e.timing.downloadSteps);
    if (n < steps) {
        d.downloaded = f.size * n / steps;
        e.update(c, {{t("@type"), t("updateFile")}, {t("file"), fileObject(e, c, fileId)}});
        e.schedule(e.timing.downloadStepMs, c.id, [fileId, generation, n, origin](Engine& en, ClientState& cl) {
            step(en, cl, fileId, generation, n + 1, origin);
        });
        return;
    }
    d.localPath = materialize(c, f);
    d.downloaded = f.size;
    d.active = false;
    d.completed = true;
    const QJsonObject file = fileObject(e, c, fileId);
    e.update(c, {{t("@type"), t("updateFile")}, {t("file"), file}});
    // The origin request is the copy captured when the download began, so the delayed answer
    // carries that request's "@extra".
    if (d.synchronousPending) {
        d.synchronousPending = false;
        e.reply(c, origin, file);
    }
}

void getFile(Engine& e, ClientState& c, const Request& r)
{
    if (const FileData* f = fileOrError(e, c, r))
        e.reply(c, r, fileObject(e, c, f->id));
}

void downloadFile(Engine& e, ClientState& c, const Request& r)
{
    const FileData* f = fileOrError(e, c, r);
    if (!f)
        return;
    // The priority range is checked before any state changes. A missing priority reads as 0 and is
    // rejected.
    const qint64 priority = r.object.value(t("priority")).toInteger();
    if (priority < 1 || priority > 32) {
        e.replyError(c, r, 400, t("Download priority must be between 1 and 32"));
        return;
    }
    DownloadState& d = c.downloads[f->id];
    // A file already downloaded in the world, or completed by this client, is answered at once
    // without a progress chain.
    if (f->downloaded || d.completed) {
        e.reply(c, r, fileObject(e, c, f->id));
        return;
    }
    const bool synchronous = r.object.value(t("synchronous")).toBool();
    // A second downloadFile during an active download does not start a second chain; it only
    // answers or marks the synchronous wait.
    if (!d.active) {
        d.active = true;
        const quint64 generation = ++d.generation;
        const qint32 id = f->id;
        e.schedule(e.timing.downloadStepMs, c.id, [id, generation, r](Engine& en, ClientState& cl) {
            step(en, cl, id, generation, 1, r);
        });
    }
    if (synchronous) {
        d.synchronousPending = true; // answered with the complete file
        return;
    }
    e.reply(c, r, fileObject(e, c, f->id));
    e.update(c, {{t("@type"), t("updateFile")}, {t("file"), fileObject(e, c, f->id)}});
}

void cancelDownloadFile(Engine& e, ClientState& c, const Request& r)
{
    const FileData* f = fileOrError(e, c, r);
    if (!f)
        return;
    auto it = c.downloads.find(f->id);
    if (it != c.downloads.end() && it->second.active) {
        it->second.active = false;
        // Bumping the generation makes every step still scheduled for this download return without
        // effect.
        ++it->second.generation;
        it->second.synchronousPending = false;
        e.update(c, {{t("@type"), t("updateFile")}, {t("file"), fileObject(e, c, f->id)}});
    }
    e.reply(c, r, ok());
}

} // namespace

// Registers the three file functions in the engine's handler map.
void registerFileHandlers(std::unordered_map<QString, Handler>& h)
{
    h[t("getFile")] = getFile;
    h[t("downloadFile")] = downloadFile;
    h[t("cancelDownloadFile")] = cancelDownloadFile;
}

} // namespace TdStandin
