#include "placement_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Enough for any record; a larger file is not one of ours and is not read whole.
constexpr qint64 kReadLimit = 64;
} // namespace

PlacementStore::PlacementStore()
    : PlacementStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + QStringLiteral("/Kelm/Window/Placement"))
{
}

PlacementStore::PlacementStore(QString path) : _path(std::move(path))
{
}

std::optional<QByteArray> PlacementStore::read() const
{
    QFile file(_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(kReadLimit);
}

void PlacementStore::write(const QByteArray& record) const
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    // Written whole or not at all, so a crash mid-write never leaves a half record.
    QSaveFile file(_path);
    if (file.open(QIODevice::WriteOnly) && file.write(record) == record.size()) {
        file.commit();
    }
}
