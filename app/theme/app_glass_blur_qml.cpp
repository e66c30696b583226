/*
 * Exposes the three blur sigmas to QML, each using the platform's desktop default.
 */
#include "theme/app_glass_blur_qml.h"

#include "theme/app_glass_blur.h"

double AppGlassBlurQml::thin() const
{
    return AppGlassBlur::thin();
}

double AppGlassBlurQml::regular() const
{
    return AppGlassBlur::regular();
}

double AppGlassBlurQml::thick() const
{
    return AppGlassBlur::thick();
}
