#include "components/adaptive_routes.h"

#include "components/modal_presenter.h"
#include "components/modal_request.h"
#include "components/overlay_layer.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>

namespace {

ModalRequest* start(QQuickItem* context, const QString& file, QVariantMap properties)
{
    auto* request = new ModalRequest;
    properties.insert(QStringLiteral("request"), QVariant::fromValue(request));
    QQuickItem* view = ModalPresenter::present(OverlayLayer::find(context), file, properties, context);
    if (view == nullptr) {
        delete request;
        return nullptr;
    }
    request->setParent(view);
    return request;
}

QCoro::Task<QVariant> awaitRequest(QPointer<ModalRequest> request)
{
    if (request == nullptr) {
        co_return QVariant();
    }
    co_return co_await qCoro(request.data(), &ModalRequest::finished);
}

} // namespace

ModalRequest* startAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                      const AdaptiveMediaRouteOptions& options)
{
    return start(context, QStringLiteral("AdaptiveMediaRoute.qml"),
                 {{QStringLiteral("content"), QVariant::fromValue(content)},
                  {QStringLiteral("heightFraction"), heightFraction},
                  {QStringLiteral("barrierDismissible"), options.barrierDismissible},
                  {QStringLiteral("maxWidth"), options.maxWidth ? *options.maxWidth : -1.0},
                  {QStringLiteral("maxWidthFraction"), options.maxWidthFraction}});
}

ModalRequest* startAdaptiveSheet(QQuickItem* context, QQmlComponent* content)
{
    return start(context, QStringLiteral("AdaptiveSheet.qml"), {{QStringLiteral("content"), QVariant::fromValue(content)}});
}

QCoro::Task<QVariant> showAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                             AdaptiveMediaRouteOptions options)
{
    return awaitRequest(startAdaptiveMediaRoute(context, content, heightFraction, options));
}

QCoro::Task<QVariant> showAdaptiveSheet(QQuickItem* context, QQmlComponent* content)
{
    return awaitRequest(startAdaptiveSheet(context, content));
}
