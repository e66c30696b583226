#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>

#include <optional>

class QQmlComponent;
class QQuickItem;
class ModalRequest;

struct AdaptiveMediaRouteOptions
{
    bool barrierDismissible = true;
    std::optional<qreal> maxWidth;
    qreal maxWidthFraction = 0.82;
};

// A modal view for media viewers and editors, centred on a black card and sized from the window.
// The content (an Item with an optional `route` property) closes it with route.finish(result); a click on
// the backdrop finishes with no result. Null when nothing could be shown.
ModalRequest* startAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                      const AdaptiveMediaRouteOptions& options = {});
// A centred frosted dialog for forms and pickers (the desktop has no bottom sheet).
ModalRequest* startAdaptiveSheet(QQuickItem* context, QQmlComponent* content);

// The same, awaited: the content's result, or an invalid QVariant when dismissed.
QCoro::Task<QVariant> showAdaptiveMediaRoute(QQuickItem* context, QQmlComponent* content, qreal heightFraction,
                                             AdaptiveMediaRouteOptions options = {});
QCoro::Task<QVariant> showAdaptiveSheet(QQuickItem* context, QQmlComponent* content);
