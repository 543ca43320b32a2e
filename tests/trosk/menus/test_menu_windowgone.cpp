// The main window's menus while the window goes away (a key or a timer closed it): the window
// deletes the menu with itself, and the call that ran the menu returns without it, nothing freed twice.
#include "MenuWindow.h"

#include "common/WindowGoesUnderModal.h"

#include <QApplication>

using troskar::WinTroskar;

TEST_F(MenuWindow, TheHistoryMenuGoesWithItsWindow)
{
    WinTroskar* w = openWindow();
    orvtest::WindowGoesUnderModal goes(w);
    w->show_history_menu();
    EXPECT_TRUE(goes.sawModal);
    EXPECT_TRUE(goes.overWindow) << "the menu was not the window's";
    EXPECT_TRUE(goes.window.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
