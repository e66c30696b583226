#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the window placement record lives between runs: a 16-byte file "Kelm/Window/Placement" in the user's
// configuration folder, holding the same raw bytes as the registry value of the Windows build.
class PlacementStore
{
public:
    // The user's own record ($XDG_CONFIG_HOME/Kelm/Window/Placement).
    PlacementStore();
    explicit PlacementStore(QString path);

    const QString& path() const { return _path; }

    // The raw bytes, unchecked; nothing when the file cannot be read. The caller validates them.
    std::optional<QByteArray> read() const;
    // Failures are ignored: a placement that cannot be saved only costs the next start its position.
    void write(const QByteArray& record) const;

private:
    QString _path;
};
