#include "tdlib/td_parse_user.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace TDParse {

QString formatPhone(const std::optional<QString>& phone)
{
    QString digits;
    for (const QChar c : phone.value_or(QString())) {
        // Only the ASCII digits: TDLib sends them so, and the fallback must stay dialable.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    if (digits.isEmpty()) {
        return QString();
    }
    const QString fallback = QLatin1Char('+') + digits;
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;
    const PhoneNumberUtil* util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ": no default region, the leading plus carries the country calling code.
    if (util->Parse(fallback.toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR) {
        return fallback;
    }
    std::string formatted;
    util->Format(number, PhoneNumberUtil::INTERNATIONAL, &formatted);
    return formatted.empty() ? fallback : QString::fromStdString(formatted);
}

} // namespace TDParse
