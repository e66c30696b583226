/*
 * Exposes the toast, confirmation-dialog and adaptive-route helpers to QML. It turns QML option
 * maps into the option structs those helpers take, and it returns the ModalRequest each helper
 * starts. When a JavaScript callback is given, callOnFinish ties it to the request's finished and
 * abandoned signals, so it runs for either outcome. dispose detaches a view's requests before
 * deleting the view. backdropFor walks up the item tree to the nearest frostedBackdrop property.
 */
#include "components/surfaces.h"

#include "components/adaptive_routes.h"
#include "components/confirm_dialog.h"
#include "components/modal_request.h"
#include "components/toast.h"
#include "l10n/app_strings.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <QTimer>
#include <QQmlComponent>
#include <QQuickItem>

namespace {

// Nothing is connected when there is no request, when owner has no engine, or when callback is not
// a function. asBool makes confirm dialogs report true or false, while routes report their result
// or undefined.
void callOnFinish(const QObject* owner, ModalRequest* request, const QJSValue& callback, bool asBool)
{
    QJSEngine* engine = qjsEngine(owner);
    if (request == nullptr || engine == nullptr || !callback.isCallable()) {
        return;
    }
    QObject::connect(request, &ModalRequest::finished, request, [engine, callback, asBool](const QVariant& result) mutable {
        // An invalid result, as from a route closed without a value, becomes undefined rather than
        // a converted empty variant.
        QJSValue value = asBool ? QJSValue(result.toBool())
                                : (result.isValid() ? engine->toScriptValue(result) : QJSValue());
        callback.call({value});
    });
    // Reported after the view's teardown, and only while the engine lives.
    QObject::connect(request, &ModalRequest::abandoned, QCoreApplication::instance(),
                     [engine = QPointer<QJSEngine>(engine), callback, asBool]() mutable {
                         // The application instance is the connection's context, so the handler is
                         // not tied to any view object. The zero-delay timer defers the call to a
                         // later event-loop pass, and the guarded engine pointer is checked only
                         // then.
                         QTimer::singleShot(0, QCoreApplication::instance(), [engine, callback, asBool]() mutable {
                             if (engine != nullptr) {
                                 callback.call({asBool ? QJSValue(false) : QJSValue()});
                             }
                         });
                     });
}

} // namespace

QString Surfaces::t(const QString& key) const
{
    return AppStrings::t(key);
}

void Surfaces::showToast(QQuickItem* context, const QString& keyOrText) const
{
    ::showToast(context, keyOrText);
}

void Surfaces::showToastOverlay(QQuickItem* overlay, const QString& text) const
{
    ::showToastOverlay(overlay, text);
}

ModalRequest* Surfaces::confirmDialog(QQuickItem* context, const QString& title, const QVariantMap& options,
                                      const QJSValue& callback) const
{
    ConfirmDialogOptions o;
    // Absent keys keep the struct's own defaults. message is only overwritten when it is given,
    // destructive falls back to false and showCancel to true.
    if (options.contains(QStringLiteral("message"))) {
        o.message = options.value(QStringLiteral("message")).toString();
    }
    o.confirmText = options.value(QStringLiteral("confirmText"), o.confirmText).toString();
    o.cancelText = options.value(QStringLiteral("cancelText"), o.cancelText).toString();
    o.destructive = options.value(QStringLiteral("destructive"), false).toBool();
    o.showCancel = options.value(QStringLiteral("showCancel"), true).toBool();
    ModalRequest* request = startConfirmDialog(context, title, o);
    callOnFinish(this, request, callback, true);
    return request;
}

ModalRequest* Surfaces::showAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                               const QVariantMap& options, const QJSValue& callback) const
{
    AdaptiveMediaRouteOptions o;
    // barrierDismissible falls back to true when the key is absent. maxWidth is set only when
    // present, so otherwise the struct's default stays.
    o.barrierDismissible = options.value(QStringLiteral("barrierDismissible"), true).toBool();
    if (options.contains(QStringLiteral("maxWidth"))) {
        o.maxWidth = options.value(QStringLiteral("maxWidth")).toReal();
    }
    o.maxWidthFraction = options.value(QStringLiteral("maxWidthFraction"), o.maxWidthFraction).toReal();
    ModalRequest* request = startAdaptiveMediaRoute(context, content, heightFraction, o);
    callOnFinish(this, request, callback, false);
    return request;
}

ModalRequest* Surfaces::showAdaptiveSheet(QQuickItem* context, QQmlComponent* content, const QJSValue& callback) const
{
    ModalRequest* request = startAdaptiveSheet(context, content);
    callOnFinish(this, request, callback, false);
    return request;
}

void Surfaces::dispose(QObject* view) const
{
    if (view == nullptr) {
        return;
    }
    // The view's answer goes first, on its own: QML still refers to it while the view is torn down.
    for (ModalRequest* request : view->findChildren<ModalRequest*>(Qt::FindDirectChildrenOnly)) {
        request->setParent(nullptr);
        request->deleteLater();
    }
    view->deleteLater();
}

AdaptiveBounds Surfaces::mediaRouteBounds(qreal windowWidth, qreal windowHeight, qreal heightFraction, qreal maxWidth,
                                          qreal maxWidthFraction) const
{
    // A negative maxWidth means no limit: -1 passes nullopt, while 0 still passes a limit of 0.
    return AdaptiveRouteSizing::mediaRoute({windowWidth, windowHeight}, heightFraction,
                                           maxWidth >= 0 ? std::optional<qreal>(maxWidth) : std::nullopt, maxWidthFraction);
}

AdaptiveBounds Surfaces::sheetBounds(qreal windowWidth, qreal windowHeight) const
{
    return AdaptiveRouteSizing::sheet({windowWidth, windowHeight});
}

QQuickItem* Surfaces::backdropFor(QQuickItem* surface, QQuickItem* explicitBackdrop) const
{
    QQuickItem* backdrop = explicitBackdrop;
    // The loop skips the surface's own frostedBackdrop and stops at the first ancestor whose
    // property holds an item. Items without that property yield null, and the walk continues
    // upward.
    for (QQuickItem* item = surface; backdrop == nullptr && item != nullptr; item = item->parentItem()) {
        if (item != surface) {
            backdrop = item->property("frostedBackdrop").value<QQuickItem*>();
        }
    }
    // A backdrop, explicit or found, that is the surface or contains it gives null. The walk does
    // not resume above that ancestor.
    if (backdrop == nullptr || backdrop == surface || backdrop->isAncestorOf(surface)) {
        return nullptr;
    }
    return backdrop;
}
