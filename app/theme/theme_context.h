#pragma once

#include "theme/app_colors.h"
#include "theme/app_fonts.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QVariantAnimation;
class ThemeController;

// What every screen reads its look from, as the QML singleton `Theme`: the palette of the current
// brightness, the brand colours, the type scale. It follows ThemeController, so a change of mode,
// accent or scale re-colours and restyles live screens. Without a controller it is the light theme.
class ThemeContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    // the dark palette is in use (the controller's mode, "system" following the system)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    // the system asks for dark; followed in mode "system"
    Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY systemDarkChanged)
    // the palette; animates between light and dark
    Q_PROPERTY(AppColors colors READ colors NOTIFY colorsChanged)
    // length of the light/dark animation in milliseconds (0: at once)
    Q_PROPERTY(int transitionMs READ transitionMs WRITE setTransitionMs NOTIFY transitionMsChanged)
    // the accent colour
    Q_PROPERTY(QColor brand READ brand NOTIFY brandChanged)
    // fill of outgoing bubbles
    Q_PROPERTY(QColor bubbleOutgoing READ bubbleOutgoing NOTIFY brandChanged)
    // top stop of the brand gradient
    Q_PROPERTY(QColor brandGradientTop READ brandGradientTop NOTIFY brandChanged)
    // bottom stop of the brand gradient
    Q_PROPERTY(QColor brandGradientBottom READ brandGradientBottom NOTIFY brandChanged)
    // unread counters and destructive actions
    Q_PROPERTY(QColor unreadBadge READ unreadBadge CONSTANT)
    // red tags and warnings
    Q_PROPERTY(QColor tagRed READ tagRed CONSTANT)
    // presence dot of online users
    Q_PROPERTY(QColor onlineDot READ onlineDot CONSTANT)
    // placeholder avatar colours
    Q_PROPERTY(QList<QColor> avatarPalette READ avatarPalette CONSTANT)
    // the type scale at the current text scale
    Q_PROPERTY(AppFonts fonts READ fonts NOTIFY fontsChanged)
    // fontScale / interfaceScale: the root draws its content scaled by interfaceScale, so text ends
    // up scaled by fontScale on screen
    Q_PROPERTY(qreal textScale READ textScale NOTIFY fontsChanged)

public:
    // Not default-constructible, so that QML creates the singleton through `create`.
    explicit ThemeContext(ThemeController* controller, QObject* parent = nullptr);
    ~ThemeContext() override;

    static ThemeContext* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    // Whether the platform's palette is a dark one.
    static bool detectSystemDark();

    bool dark() const { return _dark; }
    bool systemDark() const { return _systemDark; }
    void setSystemDark(bool dark);
    const AppColors& colors() const { return _colors; }
    int transitionMs() const { return _transitionMs; }
    void setTransitionMs(int ms);
    QColor brand() const;
    QColor bubbleOutgoing() const;
    QColor brandGradientTop() const;
    QColor brandGradientBottom() const;
    QColor unreadBadge() const;
    QColor tagRed() const;
    QColor onlineDot() const;
    QList<QColor> avatarPalette() const;
    AppFonts fonts() const { return _fonts; }
    qreal textScale() const { return _textScale; }

    Q_INVOKABLE QColor avatarColor(const QString& seed) const;

Q_SIGNALS:
    void darkChanged();
    void systemDarkChanged();
    void colorsChanged();
    void transitionMsChanged();
    void brandChanged();
    void fontsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBrightness(bool animate);
    void updateFonts();

    QPointer<ThemeController> _controller;
    QVariantAnimation* _animation = nullptr;
    bool _systemDark = false;
    bool _dark = false;
    int _transitionMs = 200;
    AppColors _colors;
    AppColors _from;
    AppFonts _fonts;
    qreal _textScale = 1.0;
};
