#include "l10n/app_strings.h"

namespace AppStrings {

QString fill(QString text, const L10nArgs& args)
{
    for (const auto& [name, value] : args) {
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    }
    return text;
}

// Until the string tables exist every key comes back as itself.
QString t(const QString& key, const L10nArgs& args)
{
    return fill(key, args);
}

} // namespace AppStrings
