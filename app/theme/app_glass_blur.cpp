/*
 * Maps each blur strength to a sigma, with one value for desktop and one for mobile; which
 * platforms count as desktop is fixed at compile time.
 */
#include "theme/app_glass_blur.h"

#include <QtGlobal>

double AppGlassBlur::radius(GlassBlur strength, bool desktop)
{
    switch (strength) {
    case GlassBlur::thin:
        return desktop ? 14 : 10;
    case GlassBlur::regular:
        return desktop ? 24 : 18;
    case GlassBlur::thick:
        return desktop ? 36 : 28;
    }
    // Reached only for a value outside the enum; it falls back to regular.
    return desktop ? 24 : 18;
}

bool AppGlassBlur::isDesktopPlatform()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return false;
#elif defined(Q_OS_MACOS) || defined(Q_OS_WIN) || defined(Q_OS_LINUX)
    return true;
#else
    return false;
#endif
}
