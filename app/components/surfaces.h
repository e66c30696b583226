#pragma once

#include "components/adaptive_route_sizing.h"
#include "theme/app_colors.h"

#include <QJSValue>
#include <QVariantMap>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QQuickItem;
class ModalRequest;

// The shared surface services as QML sees them: toasts, the confirmation dialog, the adaptive routes,
// the text lookup and the backdrop a frosted surface blurs.
class Surfaces : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The light or dark palette itself, for surfaces that must follow the chosen mode even where the
    // theme singleton has not caught up with it.
    Q_INVOKABLE AppColors palette(bool dark) const { return dark ? AppColors::dark() : AppColors::light(); }

    // The localized text of a key (ready text comes back unchanged).
    Q_INVOKABLE QString t(const QString& key) const;

    Q_INVOKABLE void showToast(QQuickItem* context, const QString& keyOrText) const;
    Q_INVOKABLE void showToastOverlay(QQuickItem* overlay, const QString& text) const;

    // options: message, confirmText, cancelText, destructive, showCancel. `callback(bool)` runs once.
    Q_INVOKABLE ModalRequest* confirmDialog(QQuickItem* context, const QString& title, const QVariantMap& options = {},
                                            const QJSValue& callback = {}) const;
    // options: barrierDismissible, maxWidth, maxWidthFraction. `callback(result)` runs once (undefined when dismissed).
    Q_INVOKABLE ModalRequest* showAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                                     const QVariantMap& options = {}, const QJSValue& callback = {}) const;
    Q_INVOKABLE ModalRequest* showAdaptiveSheet(QQuickItem* context, QQmlComponent* content,
                                                const QJSValue& callback = {}) const;

    // Takes a view made by these services off its overlay (QML cannot destroy objects made in C++).
    Q_INVOKABLE void dispose(QObject* view) const;

    // maxWidth below 0 means none.
    Q_INVOKABLE AdaptiveBounds mediaRouteBounds(qreal windowWidth, qreal windowHeight, qreal heightFraction,
                                                qreal maxWidth, qreal maxWidthFraction) const;
    Q_INVOKABLE AdaptiveBounds sheetBounds(qreal windowWidth, qreal windowHeight) const;

    // The item a frosted surface blurs: the nearest `frostedBackdrop` property set on the item or an ancestor;
    // null when there is none or it contains the surface (it cannot be captured without feedback).
    Q_INVOKABLE QQuickItem* backdropFor(QQuickItem* surface, QQuickItem* explicitBackdrop = nullptr) const;
};
