#include "components/drawer_controller.h"

// Both setters emit changed even when the state stays the same.
void DrawerController::open()
{
    _open = true;
    emit changed();
}

void DrawerController::close()
{
    _open = false;
    emit changed();
}
