/*
 * Checks that EscDismissible emits dismissed only for a fresh Escape press while it has focus,
 * accepting that event and passing on auto-repeats, the release and other keys.
 */
#include "components/esc_dismissible.h"

#include <gmock/gmock.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSignalSpy>

namespace {

// Returns whether the item accepted the event, which is how the test tells a handled key from one
// that was passed on.
bool send(QQuickWindow& window, QEvent::Type type, int key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QGuiApplication::sendEvent(&window, &event);
    return event.isAccepted();
}

} // namespace

TEST(EscDismissible, OnlyAFreshEscapePressRunsTheAction)
{
    QQuickWindow window;
    auto* wrapper = new EscDismissible(window.contentItem());
    wrapper->setSize({100, 100});
    window.resize(100, 100);
    window.show();
    // Key events reach only the focused item, so the wrapper needs active focus first.
    wrapper->forceActiveFocus();
    ASSERT_TRUE(wrapper->hasActiveFocus());
    QSignalSpy spy(wrapper, &EscDismissible::dismissed);

    EXPECT_TRUE(send(window, QEvent::KeyPress, Qt::Key_Escape, false));
    // Holding the key: the repeats and the release leave the action alone and pass the events on.
    EXPECT_FALSE(send(window, QEvent::KeyPress, Qt::Key_Escape, true));
    EXPECT_FALSE(send(window, QEvent::KeyPress, Qt::Key_Escape, true));
    send(window, QEvent::KeyRelease, Qt::Key_Escape, false);
    EXPECT_FALSE(send(window, QEvent::KeyPress, Qt::Key_A, false));
    EXPECT_EQ(spy.count(), 1);

    EXPECT_TRUE(send(window, QEvent::KeyPress, Qt::Key_Escape, false));
    EXPECT_EQ(spy.count(), 2);
}
