#include "app_entry.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

extern "C" void kelm_app_register_qml()
{
    // The static QML plugins register themselves when this library is loaded (qml_imports.cpp);
    // nothing else is needed, but callers get one place to say "the app's modules are there".
}

extern "C" bool kelm_app_start(QQuickView* view, QObject* channels)
{
    Q_UNUSED(channels);
    if (view == nullptr) {
        return false;
    }
    kelm_app_register_qml();
    // Qt 6.4 does not search the resource root for modules; the app's QML modules live there.
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/Kelm/App/Main.qml")));
    return view->status() == QQuickView::Ready;
}
