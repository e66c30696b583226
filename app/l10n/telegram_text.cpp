#include "l10n/telegram_text.h"

// No service language pack is loaded yet: the application's own table answers.
QString telegramText(const QString& key, const L10nArgs& args)
{
    return AppStrings::t(key, args);
}
