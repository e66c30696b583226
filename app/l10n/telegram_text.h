#pragma once

#include "l10n/app_strings.h"

// The lookup for texts that the service's language packs may override (previews, service
// sentences, some screen texts): the chosen pack first, then AppStrings::t.
QString telegramText(const QString& key, const L10nArgs& args = {});
inline QString telegramText(const char* key, const L10nArgs& args = {}) { return telegramText(QString::fromLatin1(key), args); }
