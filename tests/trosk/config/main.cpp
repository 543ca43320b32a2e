/*
 * Expands the shared GUI test macro as this program's entry point.
 */
#include "common/GuiTestMain.h"

ORV_GUI_TEST_MAIN()
