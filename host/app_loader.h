#pragma once

#include <QString>

class ChannelRegistry;
class QQuickView;

// Loads libapp.so from the install location and lets it build its root in the view.
class AppLoader
{
public:
    // The folder libapp.so is installed in: ../lib beside the program, or KELM_APP_DIR.
    static QString libraryDir();
    // False, with `error` set, when the library or its entry point is missing or the root failed.
    static bool start(QQuickView* view, ChannelRegistry* channels, QString* error);
};
