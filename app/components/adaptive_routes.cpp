/*
 * Opens the adaptive media route and the adaptive sheet through ModalPresenter, on the overlay
 * found from the context item. Each view gets a ModalRequest that it finishes with its result. The
 * start functions return that request at once, and the show functions await it through resultOf.
 */
#include "components/adaptive_routes.h"

#include "components/modal_presenter.h"
#include "components/modal_request.h"
#include "components/overlay_layer.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQuickItem>

namespace {

ModalRequest* start(QQuickItem* context, const QString& file, QVariantMap properties)
{
    auto* request = new ModalRequest;
    // Owned by its view; the QML engine must never collect it.
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    // The request reaches the view as its "request" property.
    properties.insert(QStringLiteral("request"), QVariant::fromValue<QObject*>(request));
    QQuickItem* view = ModalPresenter::present(OverlayLayer::find(context), file, properties, context);
    if (view == nullptr) {
        // Nothing was shown, so the request has no owner; it is deleted here and the caller gets
        // null.
        delete request;
        return nullptr;
    }
    // Parented to the view, the request is deleted with it, and its destructor then releases any
    // waiter.
    request->setParent(view);
    return request;
}

} // namespace

ModalRequest* startAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                      const AdaptiveMediaRouteOptions& options)
{
    return start(context, QStringLiteral("AdaptiveMediaRoute.qml"),
                 {{QStringLiteral("content"), QVariant::fromValue<QObject*>(content)},
                  {QStringLiteral("heightFraction"), heightFraction},
                  {QStringLiteral("barrierDismissible"), options.barrierDismissible},
                  {QStringLiteral("maxWidth"), options.maxWidth ? *options.maxWidth : -1.0},
                  {QStringLiteral("maxWidthFraction"), options.maxWidthFraction}});
}

ModalRequest* startAdaptiveSheet(QQuickItem* context, QQmlComponent* content)
{
    return start(context, QStringLiteral("AdaptiveSheet.qml"), {{QStringLiteral("content"), QVariant::fromValue<QObject*>(content)}});
}

QCoro::Task<QVariant> showAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                             AdaptiveMediaRouteOptions options)
{
    // Not a coroutine itself: it returns resultOf's task, which gives an invalid QVariant at once
    // for a null request.
    return resultOf(startAdaptiveMediaRoute(context, content, heightFraction, options));
}

QCoro::Task<QVariant> showAdaptiveSheet(QQuickItem* context, QQmlComponent* content)
{
    return resultOf(startAdaptiveSheet(context, content));
}
