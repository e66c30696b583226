#pragma once

// Blur strengths of frosted surfaces, in this order.
enum class GlassBlur { thin, regular, thick };

// The blur radius (Gaussian sigma, logical pixels) of a frosted surface, larger on desktop platforms.
class AppGlassBlur
{
public:
    static double radius(GlassBlur strength, bool desktop = isDesktopPlatform());
    static double thin(bool desktop = isDesktopPlatform()) { return radius(GlassBlur::thin, desktop); }
    static double regular(bool desktop = isDesktopPlatform()) { return radius(GlassBlur::regular, desktop); }
    static double thick(bool desktop = isDesktopPlatform()) { return radius(GlassBlur::thick, desktop); }

    // macOS, Windows and Linux count as desktop.
    static bool isDesktopPlatform();
};
