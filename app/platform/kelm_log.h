#pragma once

#include <QString>

// Log lines of the areas that carry the product tag: an emoji for the area, then "[Kelm]".
// Everything else logs with the component's name in front ("DailySummaryScheduler: started").
// Nothing secret (session strings, passwords, API hashes, tokens) is ever passed here.
enum class LogArea {
    SignIn,  // 🔑 [Kelm]
    Session, // 🔑 [Kelm]
    Backup,  // ☁️ [Kelm]
    Proxy,   // 🌐 [Kelm]
    Call,    // 📞 [ntgcalls]
};

namespace KelmLog {
// The prefix a line of this area starts with, without the separating space.
QString prefix(LogArea area);
// Writes "<prefix> <message>" to the debug console.
void area(LogArea area, const QString& message);
// Writes "<component>: <message>" to the debug console.
void component(const QString& component, const QString& message);
// Writes "<prefix> <message>" to standard error (the automatic backup reports its failures there).
void areaToStderr(LogArea area, const QString& message);
} // namespace KelmLog
