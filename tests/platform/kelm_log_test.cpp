/*
 * Checks the prefix each log area or named component puts before a message: a message handler
 * installed only around the calls appends each message text to g_lines. The previous handler is
 * put back before comparing, so the expected list fixes the exact text, the count and the order of
 * the five lines.
 */
#include "platform/kelm_log.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QStringList>

namespace {
QStringList g_lines;
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_lines.append(message);
}
} // namespace

TEST(KelmLog, AreaAndComponentPrefixes)
{
    // Cleared first, since g_lines lives for the whole process.
    g_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    KelmLog::area(LogArea::SignIn, QStringLiteral("phone accepted"));
    KelmLog::area(LogArea::Proxy, QStringLiteral("enabled"));
    KelmLog::area(LogArea::Backup, QStringLiteral("written"));
    KelmLog::area(LogArea::Call, QStringLiteral("connected"));
    KelmLog::component(QStringLiteral("DailySummaryScheduler"), QStringLiteral("started"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_lines, (QStringList{
                           QStringLiteral("🔑 [Kelm] phone accepted"),
                           QStringLiteral("🌐 [Kelm] enabled"),
                           QStringLiteral("☁️ [Kelm] written"),
                           QStringLiteral("📞 [ntgcalls] connected"),
                           QStringLiteral("DailySummaryScheduler: started"),
                       }));
}
