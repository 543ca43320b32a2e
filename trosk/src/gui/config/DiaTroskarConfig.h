#ifndef TROSKAR_DIATROSKARCONFIG_H
#define TROSKAR_DIATROSKARCONFIG_H

#include "gui/config/WinTroskarConfig.h"

#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XDialog.h>

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace orv {
class XCheckBox;
class XComboBox;
class XLabel;
class XLineEdit;
class XPanel;
class XTabWidget;
class XTextEdit;
template <typename T>
class XButtonGroupTyped;
template <typename T>
class XTypedComboBox;
} // namespace orv

namespace troskar {

// The modal configuration dialog: the pages General, Tree, Filter and Text View edit a copy of the
// record; OK writes the widgets back into the copy, which the caller then takes.
class DiaTroskarConfig : public orv::XDialog
{
public:
    using Box = orv::XTypedComboBox<unsigned int>;
    // one row of the Filter page: a dadi mode of the search panel; the flag 0x40000000 is a separator
    struct FilterMode
    {
        unsigned int flag;
        QString title;
        QString toolTip;
    };
    // the folder chooser (parent, caption, start folder); replaceable so that tests need no file dialog
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit DiaTroskarConfig(QWidget* parent);
    ~DiaTroskarConfig() override;

    // Builds the pages around a copy of the record; the style's dark flag replaces the record's.
    void setup(const WinTroskarConfig& record);
    // Copies the widgets into the copy; OK calls it before accepting.
    void set_cfg_from_gui();
    WinTroskarConfig get_cfg() const { return cfg; }
    // the value of the Scaling box
    unsigned int get_font_scale() const;

    // Runs the dialog modally: the edited record, or a default record with countThreads 0 on cancel.
    static WinTroskarConfig edit_config(QWidget* parent, const WinTroskarConfig& record,
                                        const std::vector<FilterMode>& modes);

    static FolderChooser& folderChooser();

    // the choices of the typed boxes
    static std::vector<unsigned int> thread_choices();
    static std::vector<unsigned int> scale_choices();
    static std::vector<unsigned int> hex_font_choices();
    static std::vector<unsigned int> font_choices();
    static std::vector<unsigned int> checksum_choices();

    // the rows of the Filter page; set before setup
    std::vector<FilterMode> modes;

    WinTroskarConfig cfg;
    orv::XTabWidget* tabWidget = nullptr;
    Box* boxThreads = nullptr;
    Box* boxScale = nullptr;
    Box* boxFontSizeHex = nullptr;
    Box* boxFontSize = nullptr;
    orv::XCheckBox* cbStatusBar = nullptr;
    orv::XCheckBox* cbDarkTheme = nullptr;
    orv::XCheckBox* cbRuler = nullptr;
    orv::XCheckBox* cbAutoWrap = nullptr;
    orv::XCheckBox* cbPropAutoLoad = nullptr;
    Box* boxChecksumSize = nullptr;
    orv::XCheckBox* cbCtrl = nullptr;
    orv::XCheckBox* cbShift = nullptr;
    orv::XCheckBox* cbAlt = nullptr;
    orv::XComboBox* comboLang = nullptr;
    orv::XCheckBox* cbConfirmQuit = nullptr;
    orv::XCheckBox* cbReadOnly = nullptr;
    orv::XTextEdit* editExtensions = nullptr;
    orv::XTextEdit* editFilter = nullptr;
    orv::XPanel* panelGeneral = nullptr;
    orv::XPanel* panelTree = nullptr;
    orv::XPanel* panelFilter = nullptr;
    orv::XPanel* panelTextView = nullptr;
    orv::XCheckBox* cbUseStartFolder = nullptr;
    orv::XLineEdit* editStartFolder = nullptr;
    orv::XCheckBox* cbUseRootFolder = nullptr;
    orv::XLineEdit* editRootFolder = nullptr;
    orv::XButtonGroupTyped<orv::PreviewAscii::LINE_INFO_POS>* groupLineInfo = nullptr;
    std::vector<orv::XCheckBox*> filterChecks;
    std::vector<unsigned int> filterFlags; // the dadi-mode flag of each check box
    Box* boxScope = nullptr;

private:
    void build_general();
    void build_tree();
    void build_filter();
    void build_text_view();
    void build_buttons();

    void on_filter_add();
    void on_filter_clear();
    void on_select_start_folder();
    void on_select_root_folder();
    void show_filter_text();

    std::vector<orv::XLabel*> nameLabels; // the name column of the pages General and Text View

    // a row of a page with its name label (minimum width 140); the label is handed out when asked
    orv::XPanel* row(orv::XPanel* page, const QString& name, orv::XLabel** label = nullptr);
    // gives every name label the width of the widest one: the rows' controls stand in one column
    void align_names();
    // a spacer and the disabled explanation at the end of a row
    static void explain(orv::XPanel* rowPanel, const QString& text);
    Box* typed_box(orv::XPanel* parent, const std::vector<unsigned int>& values, unsigned int value, int minWidth);
    // the check box of a row whose name label toggles it (without its click listener)
    orv::XCheckBox* row_check(orv::XPanel* rowPanel, orv::XLabel* label, bool checked);
};

} // namespace troskar

#endif
