#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One-line texts of message contents: previews, service sentences and auto-delete durations.
namespace TDParse {

bool isServiceContent(const std::optional<QString>& contentType);
QString messageText(const QJsonObject& content);
QString serviceText(const std::optional<QJsonObject>& content);
QString formatDuration(qint64 seconds);

} // namespace TDParse
