#pragma once

#include <QColor>
#include <QMetaType>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>

// The 28-colour palette of the light or the dark theme. Many entries are white or near-black at
// partial opacity, meant to be composited over the chat wallpaper or the screen background.
// In QML it is read as `Theme.colors.<name>`.
class AppColors
{
    Q_GADGET
    QML_VALUE_TYPE(appColors)

    Q_PROPERTY(QColor background MEMBER background CONSTANT)                   // screen background
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)                         // kept for completeness
    Q_PROPERTY(QColor headerSurface MEMBER headerSurface CONSTANT)             // top headers of lists
    Q_PROPERTY(QColor card MEMBER card CONSTANT)                               // cards, sheets, menus
    Q_PROPERTY(QColor bar MEMBER bar CONSTANT)                                 // navigation headers, toolbars, pills
    Q_PROPERTY(QColor secondaryBackground MEMBER secondaryBackground CONSTANT) // backdrop of split panes
    Q_PROPERTY(QColor clear MEMBER clear CONSTANT)                             // fully transparent
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT)                     // fields, chips, segmented controls
    Q_PROPERTY(QColor bottomBar MEMBER bottomBar CONSTANT)                     // bottom bars and panel tab strips
    Q_PROPERTY(QColor bannerFill MEMBER bannerFill CONSTANT)                   // banner of unsupported content
    Q_PROPERTY(QColor incomingBubble MEMBER incomingBubble CONSTANT)           // incoming message bubbles
    Q_PROPERTY(QColor incomingBubbleText MEMBER incomingBubbleText CONSTANT)   // text inside incoming bubbles
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)                 // primary text and icons
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)             // secondary text
    Q_PROPERTY(QColor textTertiary MEMBER textTertiary CONSTANT)               // captions, placeholders
    Q_PROPERTY(QColor separator MEMBER separator CONSTANT)                     // dividers and hairlines
    Q_PROPERTY(QColor link MEMBER link CONSTANT)                               // links and accent text in content
    Q_PROPERTY(QColor hoverOverlay MEMBER hoverOverlay CONSTANT)               // tint of a hovered row
    Q_PROPERTY(QColor pressedOverlay MEMBER pressedOverlay CONSTANT)           // tint of a pressed control
    Q_PROPERTY(QColor selectionTint MEMBER selectionTint CONSTANT)             // selected rows
    Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)                             // barrier behind modal dialogs
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)                           // base colour of shadows
    Q_PROPERTY(QColor glassFill MEMBER glassFill CONSTANT)                     // thin and regular frosted surfaces
    Q_PROPERTY(QColor glassFillThick MEMBER glassFillThick CONSTANT)           // thick frosted surfaces
    Q_PROPERTY(QColor glassBorder MEMBER glassBorder CONSTANT)                 // hairline border of frosted surfaces
    Q_PROPERTY(QColor glassHighlight MEMBER glassHighlight CONSTANT)           // top highlight of frosted surfaces
    Q_PROPERTY(QColor accentGlass MEMBER accentGlass CONSTANT)                 // kept for completeness
    Q_PROPERTY(QColor glassBorderOnAccent MEMBER glassBorderOnAccent CONSTANT) // hairline of outgoing bubbles

public:
    static constexpr int kCount = 28;

    QColor background;
    QColor surface;
    QColor headerSurface;
    QColor card;
    QColor bar;
    QColor secondaryBackground;
    QColor clear;
    QColor fieldFill;
    QColor bottomBar;
    QColor bannerFill;
    QColor incomingBubble;
    QColor incomingBubbleText;
    QColor textPrimary;
    QColor textSecondary;
    QColor textTertiary;
    QColor separator;
    QColor link;
    QColor hoverOverlay;
    QColor pressedOverlay;
    QColor selectionTint;
    QColor scrim;
    QColor shadow;
    QColor glassFill;
    QColor glassFillThick;
    QColor glassBorder;
    QColor glassHighlight;
    QColor accentGlass;
    QColor glassBorderOnAccent;

    static const AppColors& light();
    static const AppColors& dark();
    // A palette colour: a 24-bit RGB value and an opacity (fraction of 1) that becomes the alpha.
    static QColor rgb(quint32 rgb, double opacity = 1.0);

    // Entry by entry, each channel (alpha included) interpolated at t; this palette unchanged when
    // `other` holds no palette. Used while animating between light and dark.
    Q_INVOKABLE AppColors lerp(const QVariant& other, double t) const;
    AppColors lerp(const AppColors& other, double t) const;

    // The entries in declared order, with their names (for iteration and diagnostics).
    static const std::array<QColor AppColors::*, kCount>& fields();
    static const std::array<const char*, kCount>& fieldNames();

    friend bool operator==(const AppColors& a, const AppColors& b);
    friend bool operator!=(const AppColors& a, const AppColors& b) { return !(a == b); }
};

Q_DECLARE_METATYPE(AppColors)
