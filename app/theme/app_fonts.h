#pragma once

#include "theme/app_text_style.h"

#include <QFont>
#include <QMetaType>
#include <QtQml/qqmlregistration.h>

// The type scale as fonts for QML, already multiplied by the text scale: `font: Theme.fonts.body`.
class AppFonts
{
    Q_GADGET
    QML_VALUE_TYPE(appFonts)

    Q_PROPERTY(QFont tiny MEMBER tiny CONSTANT)           // 10, weight 500 unless the caller sets one
    Q_PROPERTY(QFont caption MEMBER caption CONSTANT)     // 12
    Q_PROPERTY(QFont footnote MEMBER footnote CONSTANT)   // 13
    Q_PROPERTY(QFont callout MEMBER callout CONSTANT)     // 14
    Q_PROPERTY(QFont body MEMBER body CONSTANT)           // 15
    Q_PROPERTY(QFont bodyLarge MEMBER bodyLarge CONSTANT) // 16
    Q_PROPERTY(QFont title MEMBER title CONSTANT)         // 17, weight 500

public:
    QFont tiny;
    QFont caption;
    QFont footnote;
    QFont callout;
    QFont body;
    QFont bodyLarge;
    QFont title;
    qreal scale = 1.0;

    // A style by its factory's name ("caption", "title", ...) at a weight, at this text scale:
    // `font: Theme.fonts.style("tiny", 600)` (a QML binding cannot set `font` and `font.weight` both).
    Q_INVOKABLE QFont style(const QString& name, int weight = 0) const { return styleFont(name, weight, scale); }

    static AppFonts scaled(qreal scale);
    // The font of a style by its factory's name at a weight (0: the style's default); body for an unknown name.
    static QFont styleFont(const QString& style, int weight, qreal scale);

    friend bool operator==(const AppFonts& a, const AppFonts& b);
};

Q_DECLARE_METATYPE(AppFonts)
