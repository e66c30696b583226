#pragma once

#include <QString>

class QQuickItem;

// Translates a key (ready text comes back unchanged) and shows it as a toast on the nearest overlay layer
// above `context`. Every call makes a new, independent toast.
void showToast(QQuickItem* context, const QString& keyOrText);
// Shows already translated text as a toast on `overlay` (an OverlayLayer, or any item inside one).
void showToastOverlay(QQuickItem* overlay, const QString& text);
