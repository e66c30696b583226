#pragma once

#include <QString>

#include <optional>

// The selected emoji font: its key, label and licence, and the family its font file is registered
// under (none until the file has been loaded in this run).
struct EmojiFontChoice {
    QString key = QStringLiteral("system");
    QString label = QStringLiteral("emojiFontCatalogSystemDefault"); // a localization key for the system choice
    std::optional<QString> license;
    std::optional<QString> family;

    bool isSystem() const { return key == QLatin1String("system"); }
    static EmojiFontChoice system() { return {}; }

    // The key used for a stored "emojiFontChoice": identifiers of earlier versions are mapped to
    // today's keys; anything else is used as trimmed; absent or blank means the system font.
    static QString migrateStoredKey(const std::optional<QString>& stored);

    friend bool operator==(const EmojiFontChoice&, const EmojiFontChoice&) = default;
};
