#pragma once

#include "l10n/app_strings.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One-line texts of message contents: previews, service sentences and auto-delete durations.
namespace TDParse {

bool isServiceContent(const std::optional<QString>& contentType);
QString messageText(const QJsonObject& content);
QString serviceText(const std::optional<QJsonObject>& content);
QString formatDuration(qint64 seconds);

// A preview line before it is looked up: ready text (a caption) or a key with its named arguments,
// answered by the service's packs (telegramText) unless `appStrings` says the application's tables.
struct PreviewLine {
    std::optional<QString> literal;
    QString key;
    L10nArgs args;
    bool appStrings = false;

    QString text() const;
};

PreviewLine messageLine(const QJsonObject& content);
PreviewLine serviceLine(const std::optional<QJsonObject>& content);
PreviewLine durationLine(qint64 seconds);

} // namespace TDParse
