/*
 * Shows the program's time slots in a table with their sum, and keeps the window's settings in a
 * configuration node. win holds the one window: the static methods create, show or close it, and
 * the destructor clears the pointer again. setup() builds the controls and connects them; from
 * then on refresh(), called by the button or the timer, takes a sorted copy of the slots and has
 * fillTable() write it. A new sort order or the FPS format reaches the rows with the next
 * refresh().
 */
#include <orv/lumex/stats/XStatsWindow.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/XNode.h>
#include <orv/XTimeStats.h>
#include <orv/XPrint.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroupTyped.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>
#include <orv/lumex/stats/DummyTasks.h>
#include <orv/lumex/table/XTableWidget.h>

#include <QHeaderView>
#include <QPointer>
#include <QTableWidgetItem>

namespace orv {

// Set by create() and cleared by the destructor, so it is null again once the window is gone. It
// does not own the window, which deletes itself on closing.
XStatsWindow* XStatsWindow::win = nullptr;
XAtomic<bool> XStatsWindow::atomicFlagDebug(false);

namespace {

// The node's name and, down to kAutoScroll, its attributes. Changing one makes setup() miss the
// values saved under the old name and fall back to its defaults.
const QString kNodeType = QStringLiteral("XStatsWindow");
const QString kVisible = QStringLiteral("visible");
const QString kInterval = QStringLiteral("interValSec");
const QString kMode = QStringLiteral("modeRefresh");
const QString kAutoScroll = QStringLiteral("autoScroll");
const QString kDeltaTitle = QStringLiteral("Delta (sec)");
const QString kFpsTitle = QStringLiteral("FPS");

// Must equal the number of labels in setup() and exceed each COLUMN value, since these index
// texts[kColumns] in fillTable().
constexpr int kColumns = 7;

Qt::Alignment columnAlignment(int column)
{
    switch (column) {
    case XStatsWindow::COLUMN::NUMBER:
    case XStatsWindow::COLUMN::THREAD:
    case XStatsWindow::COLUMN::SLOT_TYPE:
        return Qt::AlignRight | Qt::AlignVCenter;
    case XStatsWindow::COLUMN::TIME:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString slotStartTime(const XTimeSlot_Impl& slot)
{
    const OrvTime t(slot.stopwatch().getTimeStart());
    return t.getTimeString(0x170);
}

} // namespace

// ---------------------------------------------------------------- statics

QString XStatsWindow::columnType_toString(unsigned int column)
{
    switch (column) {
    case COLUMN::NUMBER:
        return QStringLiteral("NUMBER");
    case COLUMN::THREAD:
        return QStringLiteral("THREAD");
    case COLUMN::SLOT_TYPE:
        return QStringLiteral("SLOT_TYPE");
    case COLUMN::TIME:
        return QStringLiteral("TIME");
    case COLUMN::DELTA:
        return QStringLiteral("DELTA");
    case COLUMN::PERCENT:
        return QStringLiteral("PERCENT");
    case COLUMN::MESSAGE:
        return QStringLiteral("MESSAGE");
    default:
        return xprintF("COLUMN:$", column);
    }
}

// Columns without an order of their own map to NUMBER. For TIME, PERCENT and MESSAGE this is only
// a fallback, since onHeaderClicked() turns them away before sortColumn changes.
unsigned int XStatsWindow::columnType_to_sortType(unsigned int column)
{
    switch (column) {
    case COLUMN::THREAD:
        return XTimeStats::SORT::THREAD;
    case COLUMN::SLOT_TYPE:
        return XTimeStats::SORT::TYPE_SLOT;
    case COLUMN::DELTA:
        return XTimeStats::SORT::DELTA_TIME;
    default:
        return XTimeStats::SORT::NUMBER;
    }
}

QString XStatsWindow::refreshToString(unsigned int mode)
{
    switch (mode) {
    case REFRESH::AUTOMATIC:
        return QStringLiteral("AUTOMATIC");
    case REFRESH::MANUAL:
        return QStringLiteral("MANUAL");
    default:
        return xprintF("REFRESH:$", mode);
    }
}

void XStatsWindow::create()
{
    XNode* nTools = KernelGUI::kernelGui().getCreateNodeXTools(QString());
    auto* w = new XStatsWindow();
    win = w;
    w->setup(nTools);
    w->setBounds(50, 50, 960, 400);
    w->show();
}

void XStatsWindow::toggle_show_stats()
{
    if (!win) {
        create();
        return;
    }
    if (win->isVisible())
        win->close();
    else
        win->show();
}

void XStatsWindow::set_show(bool show)
{
    if (show) {
        if (!win)
            create();
        else if (!win->isVisible())
            win->show();
        return;
    }
    if (win)
        win->close();
}

void XStatsWindow::hideWin()
{
    if (!win)
        return;
    // Has to be set before close(), because the closing listener reads the flag. The visible
    // attribute is then left as it is, so a window open at the end of the program is still marked
    // visible.
    win->closingWithProgram = true;
    win->close();
}

bool XStatsWindow::isShown()
{
    return win && win->isVisible();
}

// Marks the window as closed in the configuration, whether or not a window exists. The path is
// Testing, the test node, XTools, XStatsWindow; the search ends at the first missing step.
void XStatsWindow::setNodeVisibleFalse()
{
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel || !kernel->getNodeApp())
        return;
    // looked up without creating anything, and without the kernel's warnings about missing nodes
    XNode* testing = kernel->getNodeApp()->query(QStringLiteral("Testing"));
    XNode* test = testing ? testing->query(kernel->testNodeName(QString())) : nullptr;
    XNode* nTools = test ? test->query(QStringLiteral("XTools")) : nullptr;
    if (!nTools)
        return;
    if (XNode* node = nTools->query(kNodeType))
        node->setBool(kVisible, false);
}

// ---------------------------------------------------------------- window

XStatsWindow::XStatsWindow() : XToolWindow(nullptr, Qt::WindowFlags())
{
    logDebug("XStatsWindow::XStatsWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    // stored as the user leaves it: a window they close stays closed at the next start
    listenerClosing.add([this] {
        logDebug("XStatsWindow::XStatsWindow - win close");
        saveStateToXml();
        if (XNode* node = getNodeWin(); node && !closingWithProgram)
            node->setBool(kVisible, false);
    });
    listenerShown.add([this] {
        if (XNode* node = getNodeWin())
            node->setBool(kVisible, true);
    });
}

XStatsWindow::~XStatsWindow()
{
    logDebug("XStatsWindow::~XStatsWindow");
    timer.stop();
    // The comparison keeps the destructor from clearing a pointer that already belongs to another
    // window.
    if (win == this)
        win = nullptr;
}

// Builds the content once, before the window is first shown. The node comes first because the
// handlers write to getNodeWin() without a check, and the row count comes before fillTable(),
// which adds no rows itself.
void XStatsWindow::setup(XNode* nTools)
{
    if (!nTools)
        ORV_FATAL_NULL(QStringLiteral("nTest == NULL"));
    XNode* node = nTools->getCreateNode(kNodeType, QString());
    setNodeWin(node);
    node->setBool(kVisible, true);
    setTitle(QStringLiteral("Time Statistics"));

    XMainPanel* content = createContentPanel(true);
    const std::vector<XTimeSlot_Impl> first =
        XTimeStats::getInstance()->getSortedSlotsCopy(XTimeStats::SORT::NUMBER, true);

    // table
    table = content->add(new XTableWidget(), false);
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    grow.setHorizontalStretch(1);
    grow.setVerticalStretch(1);
    table->setSizePolicy(grow);
    table->set_rows_columns(static_cast<int>(first.size()), kColumns);
    // The order has to follow the COLUMN values, as the position of a label is the column it
    // heads.
    headerLabels << QStringLiteral("No") << QStringLiteral("Thread") << QStringLiteral("Slot Type")
                 << QStringLiteral("Time") << kDeltaTitle << QStringLiteral(" % ") << QStringLiteral("Message");
    table->setHorizontalHeaderLabels(headerLabels);
    table->stretchLastColum(true);
    table->setStyle_black_white();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    fillTable(first);
    table->set_row_height_fixed(20);
    if (XTools::guiHint() == 1) {
        table->setColumnWidth(COLUMN::NUMBER, 65);
        table->setColumnWidth(COLUMN::TIME, 170);
        table->setColumnWidth(COLUMN::DELTA, 130);
    } else {
        table->setColumnWidth(COLUMN::NUMBER, 50);
        table->setColumnWidth(COLUMN::TIME, 150);
    }
    table->set_sort_column(COLUMN::NUMBER, !flagAscending);

    // sum row
    XPanel* rowSum = content->createPanelHorizontal(false);
    rowSum->createLabel(QStringLiteral("Sum of Deltas:"), false);
    labelSum = rowSum->createLabel(QString(), false);
    rowSum->createSpacer();
    rowSum->setFrameStyle(50);

    // control row
    XPanel* rowControl = content->createPanelHorizontal(false);
    cbEnable = rowControl->createCheckBox(QStringLiteral("Enable"), XTimeStats::atomicFlagEnabled.load(),
                                          QStringLiteral("Create statistics objects - system wide"));
    XPanel* panRefreshAll = rowControl->createPanelSub();
    XPanel* panMode = panRefreshAll->createPanelSub();
    panPeriod = panRefreshAll->createPanelSub();
    panRefresh = panRefreshAll->createPanelSub();
    // atomicFlagEnabled is shared by the whole program, so the box reaches beyond this window. The
    // refresh controls are hidden while it is off.
    cbEnable->listenerChecked.add([panRefreshAll](bool on) {
        panRefreshAll->setVisible(on);
        XTimeStats::atomicFlagEnabled.store(on);
    });

    btRefresh = panRefresh->createButton(QStringLiteral("Refresh"), QString());
    btRefresh->listenerClicked.add([this] { refresh(); });
    timer.listenerTimeout.add([this] { refresh(); });
    timer.setInterval(1000);

    groupMode = new XButtonGroupTyped<REFRESH::REFRESH_TYPE>(panMode);
    groupMode->addButton(QStringLiteral("Manual"), REFRESH::MANUAL);
    groupMode->addButton(QStringLiteral("Automatic"), REFRESH::AUTOMATIC);
    groupMode->listenerTyped.add([this](REFRESH::REFRESH_TYPE mode) { onMode(mode); });

    panPeriod->createLabel(QStringLiteral("refresh"), false);
    comboPeriod = panPeriod->add(new XTypedComboBox<unsigned int>(), false);
    QSizePolicy comboPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    comboPolicy.setHorizontalStretch(1);
    comboPeriod->setSizePolicy(comboPolicy);
    for (unsigned int s : {1u, 2u, 3u, 4u, 5u, 10u, 20u, 30u, 60u})
        comboPeriod->add(s, QString::number(s));
    comboPeriod->listenerValue.add([this](unsigned int s) { onPeriod(s); });

    const int period = node->getInt(kInterval, 1);
    bool modeOk = false;
    int mode = node->getString(kMode, QString()).toInt(&modeOk);
    // A missing or non-numeric mode is written back as 0, so the node holds a readable number
    // afterwards. The period simply defaults to 1.
    if (!node->hasAttribute(kMode) || !modeOk) {
        node->setString(kMode, QStringLiteral("0"));
        mode = 0;
    }
    // Done after the listeners are attached: setup() has no direct call of onPeriod() or onMode(),
    // so the interval, the visible controls and the timer's start depend on these selections
    // reaching them.
    comboPeriod->select(static_cast<unsigned int>(period));
    groupMode->select(static_cast<REFRESH::REFRESH_TYPE>(mode));

    panPeriod->createLabel(QStringLiteral("sec"), false);
    flagAutoScroll = node->getBool(kAutoScroll, flagAutoScroll);
    cbAutoScroll = panPeriod->createCheckBox(QStringLiteral("autoScroll"), flagAutoScroll, QString());
    cbAutoScroll->listenerChecked.add([this](bool on) { onAutoScroll(on); });

    cbFPS = rowControl->createCheckBox(QStringLiteral("FPS"), false,
                                       QStringLiteral("FPS as inverse function of delta time"));
    cbFPS->listenerChecked.add([this](bool on) { onFPS(on); });

    table->listenerHeaderClicked.add([this](int column) { onHeaderClicked(column); });

    if (atomicFlagDebug.load()) {
        XButton* task = rowControl->createButton(QStringLiteral("task"), QString());
        task->listenerClicked.add([] { DummyTasks::foreground_LittleCalc(); });
        XButton* threaded = rowControl->createButton(QStringLiteral("threaded/task"), QString());
        threaded->listenerClicked.add([] { DummyTasks::backGround_Tasks(); });
    }
    rowControl->createSpacer();
    XButton* clear = rowControl->createButton(QStringLiteral("C&lear"), QString());
    clear->listenerClicked.add([this] { onClear(); });
}

// Writes the snapshot from row 0 on; the table must already have at least that many rows.
// Percentages refer to the sum over this snapshot alone.
void XStatsWindow::fillTable(const std::vector<XTimeSlot_Impl>& snapshot)
{
    const unsigned long long sum = XTimeStats::getSumOfDeltas(snapshot);
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const XTimeSlot_Impl slot(snapshot[i]);
        const int row = static_cast<int>(i);
        const bool running = slot.isStartedButNotStopped();
        // A running slot has no final delta yet, so it counts as 0 and shows a share of 0 beside
        // RUNNING.
        const unsigned long long delta = running ? 0 : slot.delta();
        QString texts[kColumns];
        texts[COLUMN::NUMBER] = QString::number(slot.number());
        texts[COLUMN::THREAD] = QString::number(slot.thread());
        texts[COLUMN::SLOT_TYPE] = XTimeSlot_Impl::slot_type_to_string(slot.getSlotType());
        texts[COLUMN::TIME] = slotStartTime(slot);
        // RUNNING takes precedence over both number formats. In FPS mode the microseconds become a
        // rate: 20000 gives 1000000 / 20000 = 50. A delta of 0 shows a dash, which avoids the
        // division by zero.
        if (running)
            texts[COLUMN::DELTA] = QStringLiteral("RUNNING");
        else if (flagFPS)
            texts[COLUMN::DELTA] =
                delta ? formatFloatAsDouble(1000000.0 / static_cast<double>(delta), 2) : QStringLiteral("-");
        else
            texts[COLUMN::DELTA] = formatMicrosecond_as_Sec(delta);
        // With deltas of 300 and 100 the sum is 400 and the shares are 75 and 25. A sum of 0 gives
        // 0 instead of a division by zero.
        const double share = sum ? static_cast<double>(delta) / static_cast<double>(sum) * 100.0 : 0.0;
        texts[COLUMN::PERCENT] = formatPercent(share, 3);
        texts[COLUMN::MESSAGE] = slot.messageBegin();
        if (!slot.messageEnd().isEmpty())
            texts[COLUMN::MESSAGE] += QStringLiteral(", ") + slot.messageEnd();
        for (int c = 0; c < kColumns; ++c) {
            QTableWidgetItem* it = table->item(row, c);
            // Cells are created on first use and only get new text afterwards. setItem() hands the
            // cell to the table, which deletes it when its row is removed. Alignment is set once,
            // as it depends on the column alone.
            if (!it) {
                it = new QTableWidgetItem();
                table->setItem(row, c, it);
                it->setTextAlignment(static_cast<int>(columnAlignment(c)));
            }
            it->setText(texts[c]);
        }
    }
}

void XStatsWindow::refresh()
{
    const int rowsBefore = table->rowCount();
    const std::vector<XTimeSlot_Impl> snapshot = XTimeStats::getInstance()->getSortedSlotsCopy(
        static_cast<XTimeStats::SORT::SORT_TYPE>(columnType_to_sortType(sortColumn)), flagAscending);
    // Grows or shrinks the table before it is filled: with 10 rows and 7 slots the last 3 go, so
    // no stale rows remain below the new ones.
    table->setRowCount(static_cast<int>(snapshot.size()));
    fillTable(snapshot);
    // Scrolls only when the count changed, so a refresh with the same number of slots leaves the
    // user's position alone.
    if (flagAutoScroll && rowsBefore != table->rowCount())
        table->scrollToBottom();
    // Running slots add 0, as in fillTable(): finished slots of 200000 and 12000 microseconds plus
    // a running one give 212000.
    unsigned long long sum = 0;
    for (const XTimeSlot_Impl& slot : snapshot)
        sum += slot.isStartedButNotStopped() ? 0 : slot.delta();
    const QString text = formatMicrosecond_as_Sec(sum) + QStringLiteral(" sec");
    // The label may be gone by the time the function runs in the GUI thread. QPointer turns null
    // in that case, and capturing it instead of this keeps the window out of the closure.
    QPointer<XLabel> label(labelSum);
    qt::run_in_Gui_Thread([label, text] {
        if (label)
            label->setText(text);
    });
}

// Changes the sort setting and the header mark; the rows keep their order until the next
// refresh(), which in manual mode means the button. Another column takes over the present
// direction, and a further click on the same column reverses it.
void XStatsWindow::onHeaderClicked(int column)
{
    if (column == COLUMN::TIME || column == COLUMN::PERCENT || column == COLUMN::MESSAGE) {
        logTest("SORTING $ not implemented", columnType_toString(static_cast<unsigned int>(column)));
        return;
    }
    if (column < 0 || column >= kColumns)
        return;
    const auto next = static_cast<COLUMN::COLUM_TYPE>(column);
    if (next == sortColumn)
        flagAscending = !flagAscending;
    sortColumn = next;
    table->set_sort_column(column, !flagAscending);
    table->viewport()->update();
    table->horizontalHeader()->viewport()->update();
}

// Anything other than AUTOMATIC is treated as manual, so an unexpected number in the node ends
// with a stopped timer and a usable Refresh button.
void XStatsWindow::onMode(REFRESH::REFRESH_TYPE mode)
{
    logTest("refresh:$", refreshToString(mode));
    const bool manual = mode != REFRESH::AUTOMATIC;
    btRefresh->setEnabled(manual);
    panPeriod->setVisible(!manual);
    panRefresh->setVisible(manual);
    if (manual)
        timer.stop();
    else
        timer.start();
    getNodeWin()->setInt(kMode, static_cast<int>(mode));
}

void XStatsWindow::onPeriod(unsigned int seconds)
{
    logTest("REFRESH time now:$", seconds);
    // The list holds seconds and the timer takes milliseconds: 5 becomes 5000.
    timer.setInterval(static_cast<int>(seconds * 1000));
    getNodeWin()->setUInt(kInterval, seconds);
}

void XStatsWindow::onAutoScroll(bool on)
{
    flagAutoScroll = on;
    getNodeWin()->setBool(kAutoScroll, on);
}

// Only the header changes at once; the cells keep their former format until fillTable() runs
// again. headerLabels is updated too, so that it stays equal to what the table shows.
void XStatsWindow::onFPS(bool on)
{
    flagFPS = on;
    table->setHeader(COLUMN::DELTA, on ? kFpsTitle : kDeltaTitle);
    headerLabels[COLUMN::DELTA] = on ? kFpsTitle : kDeltaTitle;
    table->set_sort_column(sortColumn, !flagAscending);
    table->viewport()->update();
}

// Empties the slot store shared by the program, not only this view; the rows go at once, without
// waiting for a refresh.
void XStatsWindow::onClear()
{
    XTimeStats::getInstance()->clear();
    table->setRowCount(0);
}

} // namespace orv
