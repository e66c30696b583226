#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Size bounds of the desktop's modal media route and of the centred sheet, worked out from the window.
struct AdaptiveBounds
{
    Q_GADGET
    Q_PROPERTY(qreal minWidth MEMBER minWidth)
    Q_PROPERTY(qreal maxWidth MEMBER maxWidth)
    Q_PROPERTY(qreal minHeight MEMBER minHeight)
    Q_PROPERTY(qreal maxHeight MEMBER maxHeight)

public:
    qreal minWidth = 0;
    qreal maxWidth = 0;
    qreal minHeight = 0;
    qreal maxHeight = 0;

    // A size with content's preferred size (0 = as large as allowed) kept inside the bounds.
    QSizeF fit(QSizeF preferred) const;
    bool operator==(const AdaptiveBounds&) const = default;
};

namespace AdaptiveRouteSizing {
// In a window too small for the ranges (a large interface scale) the upper bound wins.
AdaptiveBounds mediaRoute(QSizeF window, qreal heightFraction, std::optional<qreal> maxWidth = std::nullopt,
                          qreal maxWidthFraction = 0.82);
AdaptiveBounds sheet(QSizeF window);
} // namespace AdaptiveRouteSizing
