// Control (+ Shift) and a key: preview the tree entry under the mouse without selecting it.
#include "gui/WinTroskar.h"

#include "dir/PreviewDir.h"
#include "gui/PanelResults.h"
#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"
#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

namespace troskar {

// Previews the tree entry under the mouse when a key is pressed with Control held.
// setUp_shift_control hooks the kernel's key listener, and on_shift_control_key checks the
// modifier and passes an existing hovered entry on. on_treeView_selectFile_tree_forceView sends a
// directory to the ordinary selection and opens a file as text with Shift or as hex without it,
// set up from cfg.
void WinTroskar::setUp_shift_control()
{
    orv::KernelGUI* kernel = orv::KernelGUI::kernelGuiOrNull();
    if (!kernel)
        return;
    // The returned ids are kept so that the listeners can be removed again; the handler captures
    // this and must not be called after the window is gone.
    kernelListenerIds[0] = static_cast<int>(kernel->listenerKeyPressed.add([this]() { on_shift_control_key(); }));
    kernelListenerIds[1] = static_cast<int>(kernel->listenerKeyReleased.add([]() {}));
}

void WinTroskar::on_shift_control_key()
{
    if (!containerPreview || !treeView)
        return;
    AbstractPreviewDir* previewDir = containerPreview->previewDirectory();
    if (!orv::XTools::is_modifier_control())
        return;
    const QFileInfo fi = treeView->current_hoover();
    if (fi.exists()) {
        orv::logDebug("WinTroskar::setUp_shift_control, TREE-LEFT, fi:$", fi.absoluteFilePath());
        on_treeView_selectFile_tree_forceView(fi);
        return;
    }
    // The tree comes first; this is reached only when it has no existing entry under the mouse. A
    // null preview directory is fine, since dynamic_cast of null gives null.
    if (auto* dir = dynamic_cast<PreviewDir*>(previewDir)) {
        orv::logDebug("WinTroskar_shift_control::setUp_shift_control - preview dir");
        const QFileInfo under = dir->fileUnderCursor();
        if (under.exists())
            orv::logDebug("WinTroskar_shift_control::on_treeView_selectFile_table_forceView, <<<$>>>",
                          under.absoluteFilePath());
    }
}

void WinTroskar::on_treeView_selectFile_tree_forceView(const QFileInfo& fi)
{
    if (!fi.exists())
        return;
    if (fi.isDir()) {
        on_treeView_selectFile(fi);
        return;
    }
    orv::logDebug("WinTroskar_shift_control::on_treeView_selectFile_tree_forceView, <<<$>>>", fi.absoluteFilePath());
    orv::PreviewHex* hex = nullptr;
    orv::PreviewAscii* asc = nullptr;
    // The first preview of each kind is taken, and both must exist even though just one is used.
    for (orv::Preview* p : containerPreview->allPreviews()) {
        if (!hex)
            hex = dynamic_cast<orv::PreviewHex*>(p);
        if (!asc)
            asc = dynamic_cast<orv::PreviewAscii*>(p);
    }
    if (!hex || !asc)
        return;
    const WinTroskarConfig& c = cfg;
    orv::Preview* chosen = nullptr;
    // Shift is asked first because Control is normally held as well; in the other order the text
    // preview would not be reached.
    if (orv::XTools::is_modifier_shift()) {
        asc->set_font(orv::XTools::getMonoFont(static_cast<int>(c.fontSize)));
        asc->set_ruler(c.flagRuler);
        asc->set_line_info_pos(static_cast<orv::PreviewAscii::LINE_INFO_POS>(c.li_pos));
        asc->set_auto_wrap(c.flagAutoWrap);
        asc->open_file(fi);
        chosen = asc;
    } else if (orv::XTools::is_modifier_control()) {
        hex->set_font_size(static_cast<int>(c.fontSizeHexView));
        hex->open_file(fi);
        chosen = hex;
    }
    // The modifiers are read anew here, so both may have been released since the key press.
    if (!chosen)
        return;
    containerPreview->setCurrentWidget(chosen->widget_preview());
    if (stacked->isCurrentWidget(panelResults))
        stacked->setCurrentWidget(containerPreview);
}

} // namespace troskar
