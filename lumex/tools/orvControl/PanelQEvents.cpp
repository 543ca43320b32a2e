/*
 * Lets the user choose which Qt event types the debug output covers. The panel builds one row per
 * entry of the event map, each with a white and a black box, and mode decides which of the two
 * counts. fromFilter() loads a filter into the controls and getFilter() builds one from them; both
 * work on the rows, so setup() has to run first.
 */
#include <orv/lumex/control/PanelQEvents.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XVScrollPanel.h>
#include <orv/lumex/event/XMouseEvent.h>

namespace orv {

// ---- one row ----

PE::PE() : XPanel(false) {}

PE::~PE() = default;

void PE::setup(unsigned int typeNumber, const QString& name)
{
    type = static_cast<int>(typeNumber);
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    setObjectName(QStringLiteral("pan%1").arg(typeNumber));
    createLabel(formatFillZero(3, typeNumber), false)->setFixedWidth(40);
    createLabel(name, false)->setFixedWidth(250);
    boxWhite = createCheckBox(QString(), false, QString());
    createLabel(QString(), false)->setFixedWidth(70);
    boxBlack = createCheckBox(QString(), false, QString());
    createSpacer();
    // The hover colours are light ones, so the dark style gets no listener. The style is read
    // once, when the row is built.
    if (!KernelGUI::isOrvStyleDark()) {
        listenerEntered += [this](bool entered) {
            if (entered)
                XTools::setBackgroundColor(this, QColor(Qt::lightGray));
            else
                XTools::setBackgroundColor(this, QStringLiteral("#efefef"));
        };
    }
}

// ---- the panel ----

PanelQEvents::PanelQEvents(bool vertical) : XPanel(vertical) {}

PanelQEvents::~PanelQEvents() = default;

void PanelQEvents::setup()
{
    logDebug("PanelQEvent::setup");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    setMinimumHeight(60);

    XPanel* head = createPanelHorizontal(false);
    head->setMargins(0, 0, 0, 0);
    head->setSpacing(10);
    boxEnable = head->createCheckBox(QStringLiteral("Enable Debug QEvents"), false, QString());
    comboMode = head->add(new XTypedComboBox<BW>(), false);
    // rows is still empty while the list is filled, so a notification at this stage changes no
    // box. The applyMode() at the end of setup() brings the finished rows in line with mode.
    comboMode->listenerValue += [this](BW value) {
        mode = value;
        applyMode();
    };
    comboMode->add(WHITE_LIST, QStringLiteral("White List"));
    comboMode->add(BLACK_LIST, QStringLiteral("Black List"));
    *head->createButton(QStringLiteral("All"), QString()) += [this]() { setAll(true); };
    *head->createButton(QStringLiteral("None"), QString()) += [this]() { setAll(false); };
    head->createSpacer();
    head->createLabel(QStringLiteral("Tree"), false);
    boxTree = head->createCheckBox(QString(), false, QString());

    // column titles over the rows, so that the two boxes of a row explain themselves
    XPanel* titles = createPanelHorizontal(false);
    titles->setMargins(0, 4, 0, 0);
    titles->setSpacing(0);
    titles->createLabelBold(QStringLiteral("No"))->setFixedWidth(40);
    titles->createLabelBold(QStringLiteral("QEvent type"))->setFixedWidth(250);
    XLabel* titleWhite = titles->createLabelBold(QStringLiteral("White"));
    titles->createLabelBold(QStringLiteral("Black"));
    titles->createSpacer();

    scroll = add(new XVScrollPanel(nullptr), true);
    scroll->set_no_frame_scroll_area();
    XPanel* inner = scroll->panelChildren();
    inner->setMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    for (const auto& entry : XTools::qevent_map_info()) {
        auto* row = inner->add(new PE(), false);
        row->setup(static_cast<unsigned int>(entry.first), entry.second);
        // A press on the row flips the box of the current mode, the one applyMode() leaves
        // enabled.
        row->listenerMousePress += [this, row](const XMouseEvent& e) {
            logDebug("XPanel@$, press ev:$", row->objectName(), e.toString());
            XCheckBox* box = activeBox(row);
            box->setChecked(!box->isChecked());
        };
        rows.push_back(row);
    }
    // Puts the Black title over the black boxes: the width of a white box plus the 70 of the empty
    // label after it, with spacing 0 in titles and rows. A box hint of 20 gives 90. The check
    // protects front(), which needs at least one row.
    if (!rows.empty())
        titleWhite->setFixedWidth(rows.front()->boxWhite->sizeHint().width() + 70);
    comboMode->select(WHITE_LIST);
    applyMode();
}

XCheckBox* PanelQEvents::activeBox(PE* row) const
{
    return mode == WHITE_LIST ? row->boxWhite : row->boxBlack;
}

void PanelQEvents::applyMode()
{
    for (PE* row : rows) {
        row->boxWhite->setEnabled(mode == WHITE_LIST);
        row->boxBlack->setEnabled(mode != WHITE_LIST);
    }
}

void PanelQEvents::setAll(bool on)
{
    for (PE* row : rows)
        activeBox(row)->setChecked(on);
}

// Only the boxes of the current mode are collected; ticks in the other column stay on screen but
// are left out. debugOutput is 0 when disabled, 2 when enabled and 6 with Tree, so a Tree tick
// without Enable does not reach the filter.
XFilterQEvents PanelQEvents::getFilter() const
{
    XFilterQEvents filter;
    filter.debugOutput = 0;
    filter.flagWhiteList = true;
    filter.TypeQEvents.clear();
    if (boxEnable->isChecked())
        filter.debugOutput = boxTree->isChecked() ? 6 : 2;
    for (const PE* row : rows) {
        const bool listed = mode == BLACK_LIST ? row->boxBlack->isChecked() : row->boxWhite->isChecked();
        if (listed)
            filter.TypeQEvents.insert(row->type);
    }
    filter.flagWhiteList = mode == WHITE_LIST;
    return filter;
}

// Boxes are ticked here but not cleared, so the rows should be fresh from setup(). Types without a
// row are passed over.
void PanelQEvents::fromFilter(const XFilterQEvents& filter)
{
    const bool white = filter.flagWhiteList.load();
    if (!filter.TypeQEvents.empty()) {
        for (PE* row : rows) {
            if (filter.TypeQEvents.count(row->type))
                (white ? row->boxWhite : row->boxBlack)->setChecked(true);
        }
    }
    const int output = filter.debugOutput.load();
    // Reverses the coding of getFilter(): 6 & 4 is non-zero and sets Tree, 2 & 4 is 0 and leaves
    // it off; either value is above 0 and sets Enable.
    boxTree->setChecked((output & 4) != 0);
    boxEnable->setChecked(output > 0);
    comboMode->select(white ? WHITE_LIST : BLACK_LIST);
}

} // namespace orv
