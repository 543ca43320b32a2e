#ifndef ORV_LUMEX_PANELQEVENTS_H
#define ORV_LUMEX_PANELQEVENTS_H

#include <orv/lumex/XFilterQEvents.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/lumex_export.h>

#include <QSize>
#include <QString>

#include <vector>

namespace orv {

class XCheckBox;
class XVScrollPanel;

// One QEvent type: its number, its name, the white-list box and the black-list box.
class ORV_LUMEX_EXPORT PE : public XPanel
{
public:
    PE();
    ~PE() override;

    void setup(unsigned int type, const QString& name);

    XCheckBox* boxWhite = nullptr;
    XCheckBox* boxBlack = nullptr;
    int type = 0;
};

// Edits the settings of the kernel's QEvent debug filter: output on, as a tree, white or black list and
// the listed types. Only collects the choice; the control dialog applies it.
class ORV_LUMEX_EXPORT PanelQEvents : public XPanel
{
public:
    enum BW { WHITE_LIST = 0, BLACK_LIST = 1 };

    explicit PanelQEvents(bool vertical = true);
    ~PanelQEvents() override;

    QSize sizeHint() const override { return QSize(500, 180); }

    void setup();
    // enables the row boxes of the current mode
    void applyMode();
    // checks or unchecks the active box of every row
    void setAll(bool on);
    XFilterQEvents getFilter() const;
    // checks the listed types' boxes (never unchecks any), the two head boxes and the mode
    void fromFilter(const XFilterQEvents& filter);

    BW mode = WHITE_LIST;
    std::vector<PE*> rows;
    XCheckBox* boxEnable = nullptr;
    XCheckBox* boxTree = nullptr;
    XTypedComboBox<BW>* comboMode = nullptr;
    XVScrollPanel* scroll = nullptr;

private:
    XCheckBox* activeBox(PE* row) const;
};

} // namespace orv

#endif
