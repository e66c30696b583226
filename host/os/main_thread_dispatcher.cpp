/*
 * Queues a task onto the application object's event loop through a queued invokeMethod; a null
 * task or a missing application is ignored.
 */
#include "main_thread_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace MainThreadDispatcher {

void post(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !task) {
        return;
    }
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

} // namespace MainThreadDispatcher
