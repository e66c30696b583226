/*
 * Turns a TDLib file object into one progress report and derives downloaded shares from it; both
 * fraction accessors run the same share rule on different byte counts.
 */
#include "tdlib/td_file_progress.h"

#include "tdlib/td_json.h"

#include <algorithm>

namespace {

std::optional<double> share(bool completed, qint64 part, qint64 total)
{
    // A completed file counts as whole even when its size is unknown.
    if (completed) {
        return 1.0;
    }
    // Both counts must be positive, so 0 bytes gives none; 150 of 100 clamps to 1.
    if (total > 0 && part > 0) {
        return std::clamp(static_cast<double>(part) / static_cast<double>(total), 0.0, 1.0);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> TdFileProgress::fraction() const
{
    return share(isCompleted, downloadedSize, totalSize);
}

std::optional<double> TdFileProgress::prefixFraction() const
{
    return share(isCompleted, downloadedPrefixSize, totalSize);
}

TdFileProgress TdFileProgress::fromFile(const QJsonObject& file)
{
    const QJsonObject local = TdJson::obj(file, "local").value_or(QJsonObject());
    TdFileProgress p;
    p.isCompleted = TdJson::boolean(local, "is_downloading_completed").value_or(false);
    p.isActive = TdJson::boolean(local, "is_downloading_active").value_or(false);
    const qint64 expected = TdJson::int64(file, "expected_size").value_or(0);
    // A positive expected_size wins; otherwise size, and 0 when both are missing.
    p.totalSize = expected > 0 ? expected : TdJson::int64(file, "size").value_or(0);
    if (p.isCompleted) {
        p.downloadedSize = p.totalSize;
        p.downloadedPrefixSize = p.totalSize;
    } else {
        p.downloadedPrefixSize = TdJson::int64(local, "downloaded_prefix_size").value_or(0);
        // Taking the larger keeps downloadedSize at least the prefix, so fraction is never below
        // prefixFraction.
        p.downloadedSize = std::max(TdJson::int64(local, "downloaded_size").value_or(0), p.downloadedPrefixSize);
    }
    return p;
}
