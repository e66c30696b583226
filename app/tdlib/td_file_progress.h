#pragma once

#include <QJsonObject>

#include <optional>

// One progress report of a TDLib file download.
struct TdFileProgress {
    qint64 downloadedSize = 0;       // bytes downloaded
    qint64 downloadedPrefixSize = 0; // bytes downloaded contiguously from the start
    qint64 totalSize = 0;            // 0 when unknown
    bool isActive = false;           // TDLib is downloading it now
    bool isCompleted = false;

    // 0 to 1, or none while nothing is known (nothing downloaded yet, or no size).
    std::optional<double> fraction() const;
    std::optional<double> prefixFraction() const;

    // From a TDLib `file`: a complete file counts as downloaded to its full size.
    static TdFileProgress fromFile(const QJsonObject& file);

    bool operator==(const TdFileProgress&) const = default;
};
