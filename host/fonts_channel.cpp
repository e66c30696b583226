/*
 * Answers "kelm/fonts": listFonts returns every family in Qt's font database, and
 * normalizeFontFamilies returns its arguments unchanged.
 */
#include "fonts_channel.h"

#include <QFontDatabase>
#include <QStringList>

namespace FontsChannel {

MethodReply handle(const MethodCall& call)
{
    if (call.method == "listFonts") {
        // In the database's order, unfiltered; the application removes duplicates and sorts.
        EncodableList names;
        for (const QString& family : QFontDatabase::families()) {
            names.emplace_back(family.toStdString());
        }
        return MethodReply::success(std::move(names));
    }
    if (call.method == "normalizeFontFamilies") {
        // A call without arguments gets an empty list instead of a null value.
        return MethodReply::success(call.arguments.isNull() ? EncodableValue(EncodableList()) : call.arguments);
    }
    return MethodReply::notImplemented();
}

} // namespace FontsChannel
