/*
 * Checks that DrawerController emits changed on every open and close call, repeated ones included,
 * so four calls give four signals.
 */
#include "components/drawer_controller.h"

#include <gmock/gmock.h>

#include <QSignalSpy>

TEST(DrawerController, OpenAndCloseNotifyEvenWithoutAChange)
{
    DrawerController drawer;
    QSignalSpy spy(&drawer, &DrawerController::changed);
    EXPECT_FALSE(drawer.isOpen());
    drawer.open();
    drawer.open();
    EXPECT_TRUE(drawer.isOpen());
    drawer.close();
    drawer.close();
    EXPECT_FALSE(drawer.isOpen());
    EXPECT_EQ(spy.count(), 4);
}
