/*
 * Seals named string values with libsodium secretbox, one file per name, under a random key kept
 * in the same directory. read and write both initialise libsodium lazily and get the key through
 * key(). read never creates the key; write creates it on first use, with an exclusive create so
 * that racing first writers end up sharing one key. Each sealed file is a random nonce followed by
 * the secretbox output. Plaintext byte buffers are wiped with sodium_memzero after use.
 */
#include "settings/secret_store.h"

#include "platform/app_paths.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kKeyFile = QStringLiteral("store.key");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool sodiumReady()
{
    // The function-local static runs sodium_init once per process, and a failure stays cached, so
    // every later read and write then fails.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return f.readAll();
}

} // namespace

SecretStore::SecretStore(QString directory)
    : _directory(std::move(directory))
{
}

SecretStore& SecretStore::shared()
{
    static SecretStore store(AppPaths::supportDir() + QStringLiteral("/secrets"));
    return store;
}

bool SecretStore::ensureDirectory() const
{
    // mkpath also succeeds when the folder exists, so the chmod below brings an existing folder
    // back to 0700 as well.
    if (!QDir().mkpath(_directory)) {
        return false;
    }
    return ::chmod(QFile::encodeName(_directory).constData(), 0700) == 0;
}

std::optional<QByteArray> SecretStore::key(bool create) const
{
    const QString path = _directory + QLatin1Char('/') + kKeyFile;
    if (std::optional<QByteArray> existing = readAll(path)) {
        // A key file of any other size is reported and returned as unusable. It is never replaced,
        // even when create is true.
        if (existing->size() == crypto_secretbox_KEYBYTES) {
            return existing;
        }
        qWarning() << "SecretStore: the key file has the wrong size; sealed values cannot be opened";
        return std::nullopt;
    }
    if (!create || !ensureDirectory()) {
        return std::nullopt;
    }
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(fresh.data()));
    // O_EXCL: two writers racing for the first key must not end up with different keys.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // The open fails when the file already exists, for example when another writer created it
    // after the read above. That writer's key is taken if it reads back at full size.
    if (fd < 0) {
        std::optional<QByteArray> other = readAll(path);
        if (other && other->size() == crypto_secretbox_KEYBYTES) {
            return other;
        }
        return std::nullopt;
    }
    const bool ok = ::write(fd, fresh.constData(), static_cast<size_t>(fresh.size())) == fresh.size();
    ::close(fd);
    // A short write deletes the partial file, so a later call does not find a wrong-size key.
    if (!ok) {
        QFile::remove(path);
        return std::nullopt;
    }
    return fresh;
}

QString SecretStore::pathFor(const QString& name) const
{
    // Hashed names keep whatever a caller passes out of the file system's reach.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return _directory + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".sealed");
}

std::optional<QString> SecretStore::read(const QString& name) const
{
    if (!sodiumReady()) {
        return std::nullopt;
    }
    // A missing file is the quiet "not stored" case; the warnings below are only for files that
    // exist but cannot be opened.
    const std::optional<QByteArray> sealed = readAll(pathFor(name));
    if (!sealed) {
        return std::nullopt;
    }
    const std::optional<QByteArray> k = key(false);
    // Anything shorter than a nonce plus a MAC cannot hold a box. With libsodium's 24-byte nonce
    // and 16-byte MAC, a 45-byte file opens to 5 plaintext bytes.
    if (!k || sealed->size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        qWarning() << "SecretStore: a sealed value cannot be opened";
        return std::nullopt;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->constData());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    const auto boxSize = static_cast<unsigned long long>(sealed->size() - crypto_secretbox_NONCEBYTES);
    QByteArray plain(static_cast<qsizetype>(boxSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // Opening fails when the MAC check fails, that is, under a different key or with altered
    // bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxSize, nonce,
                                   reinterpret_cast<const unsigned char*>(k->constData()))
        != 0) {
        qWarning() << "SecretStore: a sealed value failed its check and is ignored";
        return std::nullopt;
    }
    QString value = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));
    return value;
}

bool SecretStore::write(const QString& name, const QString& value)
{
    if (!sodiumReady()) {
        return false;
    }
    const std::optional<QByteArray> k = key(true);
    if (!k) {
        return false;
    }
    QByteArray plain = value.toUtf8();
    // The layout is nonce, MAC, ciphertext. For example, a 5-byte UTF-8 value takes 24 + 16 + 5 =
    // 45 bytes.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A fresh random nonce is used on each write, so writing the same value twice still gives
    // different files.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(k->constData()));
    sodium_memzero(plain.data(), static_cast<size_t>(plain.size()));

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous sealed value in place.
    QSaveFile out(pathFor(name));
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The write result is not checked here; commit returns false when a write error occurred.
    out.write(sealed);
    if (!out.commit()) {
        return false;
    }
    // The folder is 0700 already; the file itself is owner-only as well.
    return QFile::setPermissions(pathFor(name), kOwnerOnly);
}

bool SecretStore::remove(const QString& name)
{
    const QString path = pathFor(name);
    // A name that was never stored counts as removed.
    return !QFile::exists(path) || QFile::remove(path);
}
