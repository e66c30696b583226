/*
 * Wraps QML content in a focus scope that emits dismissed when Escape is pressed and can take the
 * focus once it is built.
 */
#include "components/esc_dismissible.h"

#include <QKeyEvent>

EscDismissible::EscDismissible(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    // The wrapper itself is not a Tab stop.
    setActiveFocusOnTab(false);
    setObjectName(QStringLiteral("EscDismissible"));
}

void EscDismissible::setAutofocus(bool autofocus)
{
    if (_autofocus == autofocus) {
        return;
    }
    _autofocus = autofocus;
    emit autofocusChanged();
}

void EscDismissible::componentComplete()
{
    QQuickItem::componentComplete();
    if (_autofocus) {
        // The focus is taken only after completion, so an autofocus set in QML has already been
        // applied.
        forceActiveFocus(Qt::OtherFocusReason);
    }
}

void EscDismissible::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        event->accept();
        emit dismissed();
        return;
    }
    // Ignored keys go on to the parent item.
    event->ignore();
}
