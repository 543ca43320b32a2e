#ifndef TROSKAR_WINEDITORAPPS_H
#define TROSKAR_WINEDITORAPPS_H

#include <orv/XTree.h>

#include "gui/WindowBase.h"
#include "gui/dia/ListEditorRows.h"

class QCheckBox;
class QPushButton;

namespace orv {
class XListView;
struct XNode;
} // namespace orv

namespace troskar {

class ListModelPrograms;
class PanelProgram;

// "Edit Applications": edits a copy of the application list. "Apply" puts the list into use,
// "OK" puts it into use and saves it, "Cancel" puts the list of the opening back without writing.
// At most one is open; it deletes itself when closed.
class WinEditorApps : public WindowBase
{
public:
    explicit WinEditorApps(QWidget* parent = nullptr);
    ~WinEditorApps() override;

    static bool is_open();
    // The entry of the main window: with no editor open, a new editor on a copy of the list,
    // configured by the node "Apps" under the GUI node, at 50, 50, 800 x 500 and shown; else null.
    static WinEditorApps* open_editor(orv::XNode* guiNode);

    QString windowKey() const override { return QStringLiteral("Apps"); }
    void setup(orv::XNode* node, const orv::XTree& tree);

    ListModelPrograms* model() const { return m_model; }
    PanelProgram* form() const { return m_form; }
    orv::XListView* listView() const { return m_listView; }
    QCheckBox* enabledBox() const { return m_enabled; }
    QPushButton* testButton() const { return m_test; }

    void on_move_up();
    void on_move_down();
    void on_new_app();
    void on_copy_app();
    void on_delete_app();
    void on_reset();
    void on_delete_all();
    void on_apply();
    void on_test_exec();
    void on_ok();
    void on_cancel();

private:
    // Makes the edited list the program's and saves it; a failure is told with the file and the
    // reason. false when it was not saved.
    bool commit();
    void on_row_changed(int row);
    void on_enabled_clicked(bool on);

    ListModelPrograms* m_model = nullptr;
    PanelProgram* m_form = nullptr;
    orv::XTree m_startList;
    // the list as last saved: what Cancel goes back to
    orv::XTree m_savedList;
    QCheckBox* m_enabled = nullptr;
    QPushButton* m_test = nullptr;
    orv::XListView* m_listView = nullptr;
    ListEditorRows m_rows;
};

} // namespace troskar

#endif
