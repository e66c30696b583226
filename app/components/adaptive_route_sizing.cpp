/*
 * Turns the window size into size ranges for the media route and the sheet, and clamps a preferred
 * size into such a range.
 */
#include "components/adaptive_route_sizing.h"

#include <algorithm>

QSizeF AdaptiveBounds::fit(QSizeF preferred) const
{
    // A side that is not positive means as large as allowed. The lower bound is applied first, so
    // the upper bound wins when the two cross.
    const qreal w = preferred.width() > 0 ? preferred.width() : maxWidth;
    const qreal h = preferred.height() > 0 ? preferred.height() : maxHeight;
    return {std::min(std::max(w, minWidth), maxWidth), std::min(std::max(h, minHeight), maxHeight)};
}

namespace AdaptiveRouteSizing {

AdaptiveBounds mediaRoute(QSizeF window, qreal heightFraction, std::optional<qreal> maxWidth, qreal maxWidthFraction)
{
    const qreal desired = maxWidth ? *maxWidth : window.width() * maxWidthFraction;
    const qreal upper = std::max<qreal>(0, window.width() - 48);
    AdaptiveBounds b;
    // Example: a 1000×800 window with heightFraction 0.9 and no maxWidth gives desired 820 and
    // upper 952, so width 420..820 and height 320..720. A 400-wide window gives upper 352, so both
    // width bounds become 352.
    b.maxWidth = std::min(std::max<qreal>(desired, 480), upper);
    b.minWidth = std::min<qreal>(420, b.maxWidth);
    b.maxHeight = std::max<qreal>(0, window.height() * heightFraction);
    b.minHeight = std::min<qreal>(320, b.maxHeight);
    return b;
}

AdaptiveBounds sheet(QSizeF window)
{
    AdaptiveBounds b;
    // The sheet keeps zero minimums; a 1000×800 window allows at most 420×624.
    b.maxWidth = std::min<qreal>(420, std::max<qreal>(0, window.width() - 48));
    b.maxHeight = std::min<qreal>(window.height() * 0.78, std::max<qreal>(0, window.height() - 48));
    return b;
}

} // namespace AdaptiveRouteSizing
