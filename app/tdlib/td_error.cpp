/*
 * Builds the exception for a failed TDLib request. fromObject reads the code and message from an
 * "error" reply, and both what() and text() use the same "TDLib error <code>: <message>" format.
 */
#include "tdlib/td_error.h"

#include "tdlib/td_json.h"

namespace {

QString errorText(qint64 code, const QString& message)
{
    return QStringLiteral("TDLib error %1: %2").arg(code).arg(message);
}

} // namespace

TdError::TdError(qint64 code, QString message)
    : std::runtime_error(errorText(code, message).toStdString())
    , _code(code)
    , _message(std::move(message))
{
}

TdError TdError::fromObject(const QJsonObject& error)
{
    QString message;
    try {
        // A message of the wrong JSON type is treated like a missing one.
        message = TdJson::str(error, "message").value_or(QString());
    } catch (const TdJsonTypeError&) {
        message.clear();
    }
    if (message.isNull()) {
        message = QStringLiteral("Unknown TDLib error");
    }
    return TdError(TdJson::integer(error, "code").value_or(0), message);
}

QString TdError::text() const
{
    return errorText(_code, _message);
}
