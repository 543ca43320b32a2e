#ifndef TROSKAR_NAVIGATIONBAR_H
#define TROSKAR_NAVIGATIONBAR_H

#include "gui/WinTroskar.h"

#include <orv/lumex/XPanel.h>

namespace orv {
class XButton;
class XLineEdit;
} // namespace orv

namespace troskar {

// The row above the tree: back, forward, up, root, the tree's folder filter, refresh, the path of
// the selected entry and the switch to the thumbnail view with its two size buttons.
struct WinTroskar::NavigationBar : public orv::XPanel
{
    NavigationBar();
    ~NavigationBar() override;

    void setup(WinTroskar* w);
    bool is_edit_path_focused() const;
    void on_key_return();

    WinTroskar* win = nullptr;
    orv::XLineEdit* editPath = nullptr;
    orv::XButton* buttonBack = nullptr;
    orv::XButton* buttonForward = nullptr;
    orv::XButton* buttonUp = nullptr;
    orv::XButton* buttonRoot = nullptr;
    orv::XButton* buttonFilterDirs = nullptr;
    orv::XButton* buttonThumbs = nullptr;
    orv::XPanel* panelThumbSize = nullptr;
};

} // namespace troskar

#endif
