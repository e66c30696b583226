#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one place secrets (proxy passwords, MTProto secrets, the own API hash, ...) are kept.
// Each value is sealed with libsodium's secretbox under a per-user key that lives in a file of
// mode 0600 beside the sealed values; nothing here is ever logged.
class SecretStore
{
public:
    // Keeps its key and values in `directory` (created with mode 0700 on first write).
    explicit SecretStore(QString directory);

    // The process-wide store under the application-support folder.
    static SecretStore& shared();

    // The stored value; nothing when it is missing or cannot be opened with this user's key.
    std::optional<QString> read(const QString& name) const;
    // False when the value could not be written; the previous value then stays.
    bool write(const QString& name, const QString& value);
    // True when nothing is stored under the name afterwards.
    bool remove(const QString& name);

    QString directory() const { return _directory; }

private:
    std::optional<QByteArray> key(bool create) const;
    QString pathFor(const QString& name) const;
    bool ensureDirectory() const;

    QString _directory;
};
