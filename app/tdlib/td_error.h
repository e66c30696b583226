#pragma once

#include <QJsonObject>
#include <QString>

#include <stdexcept>

// The failure of a TDLib request: its "error" reply.
class TdError : public std::runtime_error
{
public:
    TdError(qint64 code, QString message);
    // From an "error" object: a missing code is 0, a missing message "Unknown TDLib error".
    static TdError fromObject(const QJsonObject& error);

    qint64 code() const { return _code; }
    QString message() const { return _message; }
    // "TDLib error <code>: <message>"
    QString text() const;

private:
    qint64 _code;
    QString _message;
};

// The caller's own time-out on a request passed before the reply arrived.
class TdTimeoutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
