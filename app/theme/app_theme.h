#pragma once

#include <QColor>
#include <QList>
#include <QString>

// A top-to-bottom gradient of two stops.
struct BrandGradient {
    QColor top;
    QColor bottom;
};

// Process-wide colours: the brand colour (the user's accent) and what is derived from it, badge and
// presence colours, and the avatar placeholder palette. Changed only by `applyBrand`, which tells
// nobody itself: ThemeController's notification makes the screens read the new values.
class AppTheme
{
public:
    static QColor brand();
    static QColor bubbleOutgoing(); // always equal to brand
    static BrandGradient brandGradient();
    static QColor unreadBadge();
    static QColor tagRed();
    static QColor onlineDot();
    static const QList<QColor>& avatarPalette();

    static void applyBrand(const QColor& colour);
    // The placeholder colour of a text seed: the sum of its code points modulo the palette's length.
    static QColor avatarColor(const QString& seed);
};
