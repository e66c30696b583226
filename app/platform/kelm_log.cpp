/*
 * Formats log lines with an area prefix or a component name and writes them to the Qt debug stream
 * or straight to standard error.
 */
#include "platform/kelm_log.h"

#include <QDebug>

#include <cstdio>

namespace KelmLog {

QString prefix(LogArea area)
{
    switch (area) {
    case LogArea::SignIn:
    case LogArea::Session:
        return QStringLiteral("🔑 [Kelm]");
    case LogArea::Backup:
        return QStringLiteral("☁️ [Kelm]");
    case LogArea::Proxy:
        return QStringLiteral("🌐 [Kelm]");
    case LogArea::Call:
        return QStringLiteral("📞 [ntgcalls]");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("[Kelm]");
}

void area(LogArea a, const QString& message)
{
    qDebug().noquote() << prefix(a) + QLatin1Char(' ') + message;
}

void component(const QString& name, const QString& message)
{
    qDebug().noquote() << name + QStringLiteral(": ") + message;
}

void areaToStderr(LogArea a, const QString& message)
{
    const QByteArray line = (prefix(a) + QLatin1Char(' ') + message + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    // Flushed at once so the line is out even if the process ends right after.
    std::fflush(stderr);
}

} // namespace KelmLog
