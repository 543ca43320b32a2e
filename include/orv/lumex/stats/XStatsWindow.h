#ifndef ORV_LUMEX_STATS_XSTATSWINDOW_H
#define ORV_LUMEX_STATS_XSTATSWINDOW_H

#include <orv/XAtomic.h>
#include <orv/XTimeSlot_Impl.h>
#include <orv/XTimer.h>
#include <orv/lumex/log/XToolWindow.h>
#include <orv/lumex/lumex_export.h>

#include <QStringList>

#include <vector>

namespace orv {

class XCheckBox;
class XLabel;
class XButton;
class XPanel;
class XTableWidget;
struct XNode;
template <typename T>
class XButtonGroupTyped;
template <typename T>
class XTypedComboBox;

// The one window of the process-wide time statistics: a table of all time snapshot, refreshed by
// hand or periodically, sortable by number, thread, slot type and delta.
class ORV_LUMEX_EXPORT XStatsWindow : public XToolWindow
{
public:
    struct COLUMN
    {
        enum COLUM_TYPE : unsigned int {
            NUMBER = 0,
            THREAD = 1,
            SLOT_TYPE = 2,
            TIME = 3,
            DELTA = 4,
            PERCENT = 5,
            MESSAGE = 6
        };
    };
    struct REFRESH
    {
        enum REFRESH_TYPE : unsigned int { AUTOMATIC = 0, MANUAL = 1 };
    };

    ~XStatsWindow() override;
    QString orvType() const override { return QStringLiteral("XStatsWindow"); }

    static void toggle_show_stats();
    static void set_show(bool show);
    // closes the window with the program's last window: stored as shown, it opens at the next start
    static void hideWin();
    static bool isShown();
    static void setNodeVisibleFalse();
    // the window, or null when none exists
    static XStatsWindow* getWin() { return win; }

    static QString columnType_toString(unsigned int column);
    static unsigned int columnType_to_sortType(unsigned int column);
    static QString refreshToString(unsigned int mode);

    // the widgets, for the owner of the window and for tests
    XTableWidget* getTable() const { return table; }
    XLabel* getSumLabel() const { return labelSum; }
    XButton* getRefreshButton() const { return btRefresh; }
    XCheckBox* getEnableBox() const { return cbEnable; }
    XCheckBox* getFpsBox() const { return cbFPS; }
    XCheckBox* getAutoScrollBox() const { return cbAutoScroll; }
    XButtonGroupTyped<REFRESH::REFRESH_TYPE>* getModeGroup() const { return groupMode; }
    XTypedComboBox<unsigned int>* getPeriodBox() const { return comboPeriod; }
    XPanel* getPanelPeriod() const { return panPeriod; }
    XPanel* getPanelRefresh() const { return panRefresh; }
    const XTimer& getTimer() const { return timer; }
    unsigned int getSortColumn() const { return sortColumn; }
    bool isAscending() const { return flagAscending; }

    void refresh();
    void onHeaderClicked(int column);

    static XAtomic<bool> atomicFlagDebug;

private:
    XStatsWindow();
    static void create();

    void setup(XNode* nTools);
    void fillTable(const std::vector<XTimeSlot_Impl>& snapshot);
    void onMode(REFRESH::REFRESH_TYPE mode);
    void onPeriod(unsigned int seconds);
    void onAutoScroll(bool on);
    void onFPS(bool on);
    void onClear();

    XTableWidget* table = nullptr;
    QStringList headerLabels;
    XTimer timer;
    bool flagAutoScroll = true;
    bool flagFPS = false;
    bool flagAscending = true;
    // closed by the end of the last window, not by the user
    bool closingWithProgram = false;
    COLUMN::COLUM_TYPE sortColumn = COLUMN::NUMBER;

    XLabel* labelSum = nullptr;
    XButton* btRefresh = nullptr;
    XCheckBox* cbEnable = nullptr;
    XCheckBox* cbFPS = nullptr;
    XCheckBox* cbAutoScroll = nullptr;
    XButtonGroupTyped<REFRESH::REFRESH_TYPE>* groupMode = nullptr;
    XTypedComboBox<unsigned int>* comboPeriod = nullptr;
    XPanel* panPeriod = nullptr;
    XPanel* panRefresh = nullptr;

    static XStatsWindow* win;
};

} // namespace orv

#endif
