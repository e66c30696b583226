#pragma once

#include <QtGlobal>

class ChannelRegistry;
class QQuickView;

// The entry points the host program resolves in libapp.so.
extern "C" {
// Builds the application's root in the host's view. `channels` is the host's channel registry.
Q_DECL_EXPORT bool kelm_app_start(QQuickView* view, ChannelRegistry* channels);
// Only registers the application's QML modules (for tools and tests that load single scenes).
Q_DECL_EXPORT void kelm_app_register_qml();
}
