/*
 * Shows the logger's messages in a tool window with level filter, time format, pause, copying and
 * time spans, and keeps its state in the program's node tree. A window comes from fromNode with
 * stored settings, or from showLog with defaults; both build it first and then call
 * setAppenderGUI, because the filter, mouse and clear handlers do nothing until appenderGui is
 * set. Controls change the appender's model and then make the renderer scroll or repaint. Moves,
 * resizes and applied options run through saveStateIntoXNode, which stays idle while fromNode is
 * restoring. The static functions reach the one current window through logWin.
 */
#include <orv/lumex/log/XLogWindow.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/KernelGUIConfig.h>
#include <orv/lumex/log/AppenderGui.h>
#include <orv/ThreadTools.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XRuntime.h>
#include <orv/lumex/event/XMouseEvent.h>
#include <orv/lumex/log/LogActions.h>
#include <orv/lumex/log/WindowMessage.h>
#include <orv/lumex/log/RendererModelLogMessages.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollBar>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QPointer>
#include <QVBoxLayout>

#include <unistd.h>

namespace orv {

const QString XLogWindow::nameLogWindow = QStringLiteral("log_window");
XLogWindow* XLogWindow::logWin = nullptr;
// Bounds remembered when showLog hides the window or a window built by fromNode closes. Until then
// it is a default QRect of width 0, which showLog does not apply because it asks for more than
// 100.
QRect XLogWindow::rectLogWindow;
// Shared by the class, so the first-show part of afterShownEvent runs once per process, not once
// per window.
bool XLogWindow::flagShownOnce = false;

namespace {

const QString kAppenderGui = QStringLiteral("AppenderGUI");
const QString kLogWindow = QStringLiteral("LogWindow");

void print3(const QString& text)
{
    Logger::printToCout(text);
    Logger::printToCout(QStringLiteral(" ") + text);
    Logger::printToCout(QStringLiteral("  ") + text);
}

// Reads "x,y,width,height", so "10,20,800,600" gives an 800 by 600 window at 10,20. An empty
// string splits into one part and, like a wrong count or a non-number, yields width and height -1,
// which fromNode takes as "no usable bounds".
QRect rectFromNode(const XNode* node)
{
    const QStringList parts = node->getString(QStringLiteral("bounds")).split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect(0, 0, -1, -1);
    // toInt returns 0 on failure, so only these flags tell a real 0 from text that is no number.
    bool ok[4];
    const QRect r(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]), parts[3].toInt(&ok[3]));
    return ok[0] && ok[1] && ok[2] && ok[3] ? r : QRect(0, 0, -1, -1);
}

// Writes the four values in the order rectFromNode expects; change both together.
void rectToNode(XNode* node, const QRect& r)
{
    node->setString(QStringLiteral("bounds"),
                    QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

// The button has no parent yet and gets one when a layout takes it in. With Qt::TabFocus a mouse
// click does not move the keyboard focus to it.
QPushButton* makeButton(const QString& text, bool checkable)
{
    auto* b = new QPushButton(text);
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// ---- message component ----

LoggerComponent::LoggerComponent(XLogWindow& w) : XEventPropagation<LoggerComponent>(this), window(w)
{
    // The cast gives null both when no appender was created and when it has another type, so one
    // check covers both cases.
    pAppenderGui = dynamic_cast<AppenderGui*>(createAppenderGui());
    if (!pAppenderGui)
        ORV_FATAL_NULL(QStringLiteral("pAppenderGui == NULL"));
    // The renderer gets the address of the appender's model instead of a message list of its own,
    // so the appender must outlive its use by the renderer.
    pRendererModel = new RendererModelLogMessages(&pAppenderGui->getModel(), &window);
    vbar = new QScrollBar(Qt::Vertical);
    hbar = new QScrollBar(Qt::Horizontal);
    pRendererModel->setScrollBars(vbar, hbar);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 4);
    grid->setSpacing(0);
    grid->addWidget(pRendererModel, 0, 0);
    grid->addWidget(vbar, 0, 1);
    grid->addWidget(hbar, 1, 0);
    // The link back to the renderer is made last, when its scroll bars and its place in the grid
    // are set up.
    pAppenderGui->setRendererModel(pRendererModel);
}

LoggerComponent::~LoggerComponent() = default;

// Listeners come first: if propagateEvent returns true the event counts as handled and
// QWidget::event is not called for it.
bool LoggerComponent::event(QEvent* e)
{
    return propagateEvent(e) || QWidget::event(e);
}

void LoggerComponent::fromConfig()
{
    if (!pRendererModel)
        ORV_FATAL_NULL(QStringLiteral("pRendererModel == NULL"));
    if (!pRendererModel->rendererLine)
        ORV_FATAL_NULL(QStringLiteral("pRendererModel->rendererLine == NULL"));
    pRendererModel->fromConfig(window.getConfig());
}

// Only requests a repaint, so calling it on each mouse move is cheap: Qt merges requests that are
// still pending.
void LoggerComponent::repaintLoggerCompo()
{
    pRendererModel->update();
}

// The flag is static and atomic, so other threads can read it without a lock. The first show of
// the window raises it, and the destructor of the current window lowers it.
void LoggerComponent::setReadyToApend()
{
    AppenderGui::atomicFlagReady.store(true);
}

// ---- window ----

XLogWindow::XLogWindow() : XToolWindow(nullptr, Qt::WindowFlags())
{
    setObjectName(nameLogWindow);
    // Registers the window at once. showLog relies on this, since it reads logWin right after
    // creating a window, and fromNode refuses to build a second one while it is set.
    logWin = this;
    auto* central = new QWidget();
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    loggerComponent = new LoggerComponent(*this);
    rendererModel = loggerComponent->getScrollLogger();
    layout->addWidget(loggerComponent, 1);

    panelOptions = new QWidget();
    layout->addWidget(panelOptions);
    // Creates the level check boxes and format combos. setLogFilter and logLevelFromGui
    // dereference them, so this must be done before setAppenderGUI or setConfig is called.
    buildOptions();
    panelOptions->hide();

    auto* bar = new QWidget();
    layout->addWidget(bar);
    buildBottomBar(bar);

    setWindowIcon(QIcon(QStringLiteral(":/res/icons/L_64x64.png")));
    setWindowTitle(xt(QStringLiteral("Orv Logger")));
    loggerComponent->fromConfig();
    installLogActions();
    wireMouse();
    // Each move or resize stores the new bounds at once, so they need no separate save at exit.
    listenerMoved += [this]() { saveStateIntoXNode(); };
    listenerResized += [this]() { saveStateIntoXNode(); };
}

XLogWindow::~XLogWindow()
{
    // The check keeps a window that is no longer the registered one from wiping the entry of the
    // current window.
    if (logWin == this) {
        logWin = nullptr;
        AppenderGui::atomicFlagReady.store(false);
    }
}

void XLogWindow::installLogActions()
{
    // the window carries the log actions as a framework window; keys configured under "ActionsGlobal"
    // replace the built-in ones
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    // Without a kernel, an application node or an "ActionsGlobal" node the built-in keys simply
    // stay.
    XNode* global =
        kernel && kernel->getNodeApp() ? kernel->getNodeApp()->query(QStringLiteral("ActionsGlobal")) : nullptr;
    if (!global)
        return;
    for (const QString& id : {QStringLiteral("orv.tools.log.console"), QStringLiteral("orv.tools.log.window.toggle"),
                              QStringLiteral("orv.tools.log.clear"), QStringLiteral("orv.tools.log.window.pause")}) {
        XAction* action = actionByName(id);
        const XNode* n = global->query(QStringLiteral("Action@") + id);
        if (!action || !n)
            continue;
        // An empty string makes an empty key sequence, which is skipped below, so a configured
        // entry cannot remove a built-in shortcut by leaving the text blank.
        const QKeySequence keys(n->getString(QStringLiteral("keySequence")));
        if (!keys.isEmpty())
            action->setShortcut(keys);
    }
}

void XLogWindow::buildOptions()
{
    auto* row = new QHBoxLayout(panelOptions);
    row->setContentsMargins(10, 0, 10, 10);
    // Holds the address of the pointer in content, so that the loop below can create each box and
    // store it in its member in one go.
    struct Box
    {
        QCheckBox** box;
        const char* text;
    };
    // One inner row of this table becomes one column on screen, giving four columns of three
    // boxes. The order is for display only; the level bits come from kLevelBoxes.
    const Box columns[4][3] = {
        {{&content.cbFatal, "FATAL"}, {&content.cbError, "ERROR"}, {&content.cbWarning, "WARNING"}},
        {{&content.cbInfo, "INFO"}, {&content.cbDebug, "DEBUG"}, {&content.cbTest, "TEST"}},
        {{&content.cbCommand, "COMMAND"}, {&content.cbSend, "XSEND"}, {&content.cbReceive, "XRECEIVE"}},
        {{&content.cbState, "STATE"}, {&content.cbDestruct, "DESTRUCT"}, {&content.cbQEvent, "QEvent"}},
    };
    for (const auto& column : columns) {
        auto* col = new QVBoxLayout();
        for (const Box& b : column) {
            *b.box = new QCheckBox(QString::fromLatin1(b.text));
            // Uses clicked, not toggled: setChecked does not emit clicked, so setLogFilter can set
            // all boxes and then push the mask to the model once instead of once per box.
            QObject::connect(*b.box, &QCheckBox::clicked, this, [this](bool) { logLevelChanged(); });
            col->addWidget(*b.box);
        }
        row->addLayout(col);
    }
    auto* formats = new QGridLayout();
    formats->setContentsMargins(0, 0, 0, 0);
    formats->setSpacing(4);
    auto* labelTime = new QLabel(xt(QStringLiteral("Time Format")));
    labelTime->setMinimumWidth(100);
    content.comboFormatTime = new QComboBox();
    content.comboFormatTime->setMinimumWidth(200);
    content.comboFormatTime->addItems({QStringLiteral("%d.%m.%Y-%H:%M:%S"), QStringLiteral("%A-%H:%M:%S"),
                                       QStringLiteral("%H:%M:%S"), QStringLiteral("%M:%S"), QStringLiteral("%S")});
    content.comboFormatTime->setToolTip(
        QStringLiteral("Format according to 'strftime'\nsee https://en.cppreference.com/w/c/chrono/strftime"));
    auto* labelSecond = new QLabel(xt(QStringLiteral("Second Format")));
    labelSecond->setMinimumWidth(100);
    content.comboSecondFormat = new QComboBox();
    content.comboSecondFormat->setMinimumWidth(200);
    // The position is the stored value: onApply writes the index to config.afterComma, so "-" is
    // 0, "Millisecond" 1 and "Microsecond" 2. Reordering the entries would change the meaning of
    // saved settings.
    content.comboSecondFormat->addItems(
        {QStringLiteral("-"), QStringLiteral("Millisecond"), QStringLiteral("Microsecond")});
    formats->addWidget(labelTime, 0, 0);
    formats->addWidget(content.comboFormatTime, 0, 1);
    formats->addWidget(labelSecond, 1, 0);
    formats->addWidget(content.comboSecondFormat, 1, 1);
    formats->setRowStretch(2, 1);
    row->addLayout(formats);
    auto* applyColumn = new QVBoxLayout();
    content.buttonApply = makeButton(xt(QStringLiteral("Apply")), false);
    content.buttonApply->setIcon(QIcon(QStringLiteral(":/res/icons/ok-apply.png")));
    content.buttonApply->setIconSize(QSize(16, 16));
    QObject::connect(content.buttonApply, &QPushButton::clicked, this, [this]() { onApply(); });
    applyColumn->addWidget(content.buttonApply);
    applyColumn->addStretch(1);
    row->addLayout(applyColumn);
    row->addStretch(1);
}

void XLogWindow::buildBottomBar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 8);
    const QChar delta(0x0394);
    auto makeDelta = []() {
        auto* e = new QLineEdit();
        e->setFixedWidth(100);
        e->setReadOnly(true);
        return e;
    };
    row->addWidget(new QLabel(QString(delta) + QStringLiteral("t:1")));
    content.editDeltaOne = makeDelta();
    row->addWidget(content.editDeltaOne);
    row->addWidget(new QLabel(xt(QStringLiteral("sec"))));
    auto* line = new QFrame();
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background-color: darkgreen;"));
    row->addWidget(line);
    row->addWidget(new QLabel(QString(delta) + QStringLiteral("t:all")));
    content.editDeltaAll = makeDelta();
    row->addWidget(content.editDeltaAll);
    row->addWidget(new QLabel(xt(QStringLiteral("sec"))));
    row->addStretch(1);
    row->addWidget(new QLabel(xt(QStringLiteral("Copy:"))));
    content.buttonCopyAll = makeButton(xt(QStringLiteral("All")), false);
    content.buttonCopySel = makeButton(xt(QStringLiteral("Sel")), false);
    QObject::connect(content.buttonCopyAll, &QPushButton::clicked, this, [this]() { onCopyToClipboardMain(false); });
    QObject::connect(content.buttonCopySel, &QPushButton::clicked, this, [this]() { onCopyToClipboardMain(true); });
    row->addWidget(content.buttonCopyAll);
    row->addWidget(content.buttonCopySel);
    row->addStretch(1);
    content.buttonPause = makeButton(xt(QStringLiteral("pause")), true);
    content.buttonPause->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: green; }"));
    // Uses toggled so that setChecked from setPause, onClearMessages or other code has the same
    // effect as a click. Resuming jumps to the newest messages and drops the time spans of the old
    // selection.
    QObject::connect(content.buttonPause, &QPushButton::toggled, this, [this](bool on) {
        if (!appenderGui)
            return;
        appenderGui->getModel().setPause(on);
        if (!on) {
            if (rendererModel)
                rendererModel->scrollToEnd();
            content.editDeltaOne->clear();
            content.editDeltaAll->clear();
        }
    });
    row->addWidget(content.buttonPause);
    // This button and the quit button below exist only when their flags are set, which is why
    // afterShownEvent tests both pointers before using them.
    if (KernelGUIConfig::flagLoggerExit) {
        content.buttonExit = makeButton(xt(QStringLiteral("e&xit")), true);
        content.buttonExit->setStyleSheet(QStringLiteral("QPushButton { background-color: red; }"));
        content.buttonExit->setMinimumWidth(150);
        QObject::connect(content.buttonExit, &QPushButton::clicked, this, []() {
            logWarning("Forced Application to exit(9) !");
            Logger::quit();
            _exit(8);
        });
        row->addWidget(content.buttonExit);
    }
    if (KernelGUIConfig::flagLoggerApplicationQuit) {
        content.buttonQuit = makeButton(xt(QStringLiteral("&Quit Application")), true);
        content.buttonQuit->setStyleSheet(QStringLiteral("QPushButton { background-color: red; }"));
        content.buttonQuit->setMinimumWidth(150);
        QObject::connect(content.buttonQuit, &QPushButton::clicked, this, []() {
            logWarning("Forced Application to quit");
            // the program's own quit: every window's state and the configuration are saved first
            if (KernelGUI* kernel = KernelGUI::kernelGuiOrNull())
                kernel->quitProgram(false);
            else
                QCoreApplication::quit();
        });
        row->addWidget(content.buttonQuit);
    }
    row->addStretch(1);
    content.buttonAlwaysOnTop = makeButton(xt(QStringLiteral("always on top")), true);
    content.buttonAlwaysOnTop->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: green; }"));
    // toggled also fires when fromNode restores the stored state with setChecked; the save at the
    // end is then held back by the restoring flag.
    QObject::connect(content.buttonAlwaysOnTop, &QPushButton::toggled, this, [this](bool on) {
        // Qt hides a window when its flags change, so visibility has to be read before
        // setWindowFlag and the window shown again afterwards. A hidden window stays hidden.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
        saveStateIntoXNode();
    });
    row->addWidget(content.buttonAlwaysOnTop);
    content.buttonOptions = makeButton(xt(QStringLiteral("options")), true);
    content.buttonOptions->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: green; }"));
    // The panel flips by its own visibility and only on a real click, so onApply can hide it and
    // uncheck the button without opening it again.
    QObject::connect(content.buttonOptions, &QPushButton::clicked, this,
                     [this](bool) { panelOptions->setVisible(!panelOptions->isVisible()); });
    row->addWidget(content.buttonOptions);
    content.buttonClear = makeButton(xt(QStringLiteral("clear")), false);
    QObject::connect(content.buttonClear, &QPushButton::clicked, this, [this]() { onClearMessages(); });
    row->addWidget(content.buttonClear);
}

// Null when the logger has no GUI appender or one of another type. The static functions use this
// as their test for whether a log window makes sense at all.
AppenderGui* XLogWindow::loggerAppenderGui()
{
    return dynamic_cast<AppenderGui*>(Logger::getLogger().getAppenderGUI());
}

void XLogWindow::setAppenderGUI(AppenderGui* a)
{
    if (!a)
        ORV_FATAL_NULL(QStringLiteral("a == NULL"));
    // Must be set before setLogFilter, which ends in logLevelChanged, and that returns early
    // without an appender. The model's mask thus goes to the boxes and back into the model.
    appenderGui = a;
    setLogFilter(a->getModel().getLevelMask());
}

namespace {

// Pairs a member of ContentLogPanel with its level bit, so that reading, setting and enabling the
// boxes all loop over the same table.
struct LevelBox
{
    QCheckBox* ContentLogPanel::*box;
    unsigned int bit;
};

// The twelve bits add up to 0x1FFE, which is 8190, the default mask in logLevelFromXNode. A level
// added here needs a box in buildOptions and a new default there.
const LevelBox kLevelBoxes[] = {
    {&ContentLogPanel::cbFatal, 0x2},    {&ContentLogPanel::cbError, 0x4},   {&ContentLogPanel::cbWarning, 0x8},
    {&ContentLogPanel::cbInfo, 0x10},    {&ContentLogPanel::cbDebug, 0x20},  {&ContentLogPanel::cbTest, 0x40},
    {&ContentLogPanel::cbCommand, 0x80}, {&ContentLogPanel::cbSend, 0x100},  {&ContentLogPanel::cbReceive, 0x200},
    {&ContentLogPanel::cbQEvent, 0x400}, {&ContentLogPanel::cbState, 0x800}, {&ContentLogPanel::cbDestruct, 0x1000},
};

} // namespace

// Ors the bits of the checked boxes: FATAL, ERROR and INFO give 0x2 | 0x4 | 0x10 = 0x16. A
// disabled box still counts if it is checked, so a stored choice survives while the logger does
// not deliver that level.
unsigned int XLogWindow::logLevelFromGui() const
{
    unsigned int mask = 0;
    for (const LevelBox& b : kLevelBoxes) {
        if ((content.*b.box)->isChecked())
            mask |= b.bit;
    }
    return mask;
}

// Two masks meet here: the logger's own level decides which boxes can be used, the given mask
// which are checked. With logger mask 0x6 and filter 0x12, INFO is checked but greyed out, and
// ERROR is usable but unchecked.
void XLogWindow::setLogFilter(const unsigned int& mask)
{
    // One box stands for all twelve, because buildOptions creates them together.
    if (!content.cbFatal)
        ORV_FATAL_NULL(QStringLiteral("cb == NULL"));
    const unsigned int loggerMask = Logger::getLogLevel();
    for (const LevelBox& b : kLevelBoxes) {
        (content.*b.box)->setEnabled((loggerMask & b.bit) != 0);
        (content.*b.box)->setChecked((mask & b.bit) != 0);
    }
    // setChecked has not reached the model, so the new mask is handed over here, once for all
    // boxes.
    logLevelChanged();
}

void XLogWindow::logLevelChanged()
{
    if (!appenderGui)
        return;
    const unsigned int mask = logLevelFromGui();
    // Drops a filter list set on the model, so that the level mask from the boxes applies without
    // it.
    appenderGui->getModel().setFilterList(nullptr);
    appenderGui->getModel().setLevelMask(mask);
    if (rendererModel)
        rendererModel->scrollToEnd();
}

// Refreshes only which boxes can be used and leaves the checks alone. It runs on each show because
// the logger's level may have changed while the window was hidden.
void XLogWindow::updateToRealLogfilter()
{
    const unsigned int loggerMask = Logger::getLogLevel();
    for (const LevelBox& b : kLevelBoxes)
        (content.*b.box)->setEnabled((loggerMask & b.bit) != 0);
}

void XLogWindow::logLevelFromXNode()
{
    // Without a stored value 8190 is used, which checks all twelve levels. The value sits on the
    // appender node, not on its "LogWindow" child.
    if (nAppenderGui)
        setLogFilter(nAppenderGui->getUInt(QStringLiteral("logFilter"), 8190));
}

void XLogWindow::setConfig(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("nAppGui == NULL"));
    // Stored first because logLevelFromXNode reads from it. The node pointer is kept for later
    // saves, so the node has to stay alive as long as the window uses it.
    nAppenderGui = node;
    logLevelFromXNode();
    config = Config_XLogWindow::fromXNode(node->getCreateNode(kLogWindow, QString()));
    // The constructor already passed on the default settings; this second call hands the renderer
    // those just read from the node.
    loggerComponent->fromConfig();
}

void XLogWindow::onApply()
{
    const QString format = content.comboFormatTime->currentText();
    const int index = content.comboSecondFormat->currentIndex();
    // An index of -1 means that no entry is selected. Then both old format settings stay, while
    // the level filter and the window state are still applied and saved.
    if (!format.isEmpty() && index >= 0) {
        logTest("strFormat: '$', index second format:$", format, index);
        config.afterComma = static_cast<unsigned int>(index);
        config.setFormatTime(format);
    }
    logLevelChanged();
    saveStateIntoXNode();
    panelOptions->hide();
    content.buttonOptions->setChecked(false);
}

void XLogWindow::onClearMessages()
{
    if (!appenderGui)
        return;
    appenderGui->getModel().clearMessages();
    if (rendererModel)
        rendererModel->scrollToEnd();
    content.editDeltaOne->clear();
    content.editDeltaAll->clear();
    // Unchecking runs the toggled handler only if the button was checked. The direct
    // setPause(false) after it also resumes a model that was paused without the button showing it.
    content.buttonPause->setChecked(false);
    appenderGui->getModel().setPause(false);
}

void XLogWindow::saveStateIntoXNode()
{
    // While fromNode applies stored values, its setters trigger this function; saving then would
    // overwrite the node with half-restored state.
    if (restoring)
        return;
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel || !kernel->getNodeApp())
        return;
    XNode* tools = kernel->getCreateNodeXTools(QString());
    if (!tools)
        ORV_FATAL_NULL(QStringLiteral("nTools == NULL"));
    // A window made by showLog has had no setConfig call, so its first save finds or creates the
    // node and keeps it for the next ones.
    if (!nAppenderGui) {
        print3(QStringLiteral("XLogWindow::saveStateIntoXNode, nAppenderGui == nullptr"));
        nAppenderGui = tools->getCreateNode(kAppenderGui, QString());
    }
    nAppenderGui->setEnabled(isVisible());
    XNode* lw = nAppenderGui->getCreateNode(kLogWindow, QString());
    rectToNode(lw, getBounds());
    // the real state, so a window hidden with its key stays hidden at the next start
    lw->setBool(QStringLiteral("visible"), isVisible());
    lw->setBool(QStringLiteral("alwaysOnTop"), content.buttonAlwaysOnTop->isChecked());
    config.toXNode(lw);
    // Goes to the appender node, one level above the other window settings, since
    // logLevelFromXNode looks for it there.
    nAppenderGui->setUInt(QStringLiteral("logFilter"), logLevelFromGui());
}

void XLogWindow::afterShownEvent()
{
    // Runs on each show, ahead of the check that limits the rest to the first one.
    updateToRealLogfilter();
    if (flagShownOnce)
        return;
    flagShownOnce = true;
    XToolWindow::afterShownEvent();
    // Raises the ready flag only now that the window is on screen.
    loggerComponent->setReadyToApend();
    if (rendererModel)
        rendererModel->scrollToEnd();
    if (content.buttonExit)
        content.buttonExit->setFocus();
    // Set after the exit button, so the quit button ends up with the focus when both exist.
    if (content.buttonQuit)
        content.buttonQuit->setFocus();
}

// ---- mouse selection, clipboard and menus ----

namespace {

// the time span of a selection in seconds, six decimals
QString seconds(long long us)
{
    // Dividing by a double keeps the fraction: 1234 microseconds become "0.001234" and 1500000
    // become "1.500000".
    return QString::asprintf("%.6f", static_cast<double>(us) / 1000000.0);
}

// menu entries do their work this long after the click
constexpr unsigned long long kMenuWaitMs = 200;

} // namespace

void XLogWindow::wireMouse()
{
    loggerComponent->listenerMousePress += [this](const XMouseEvent& e) { onLeftMouseButtonPress(e); };
    loggerComponent->listenerMouseDrag += [this](const XMouseEvent& e) { onDragMouse(e); };
    loggerComponent->listenerMouseDoubleClick += [this](const XMouseEvent& e) { onDoubleClick(e); };
    loggerComponent->listenerMousePressRight += [this](const XMouseEvent& e) { onContextMenu(e); };
    // Releasing the button ends automatic scrolling; without the stop the timer would keep moving
    // the list after the drag.
    loggerComponent->listenerMouseRelease += [this](const XMouseEvent&) {
        autoScrollDown = true;
        timer.stop();
        loggerComponent->repaintLoggerCompo();
    };
    // Each tick scrolls one step, so a drag held at the edge moves about ten steps a second, down
    // or up according to autoScrollDown.
    timer.setInterval(100);
    timer.listenerTimeout += [this]() {
        if (rendererModel)
            rendererModel->scrollRelative(autoScrollDown ? 1 : -1);
    };
}

void XLogWindow::clearDeltaFields()
{
    content.editDeltaOne->clear();
    content.editDeltaAll->clear();
}

void XLogWindow::onLeftMouseButtonPress(const XMouseEvent& e)
{
    if (!appenderGui || !rendererModel)
        return;
    ModelLogMessageGui& model = appenderGui->getModel();
    if (e.isLeftButton(false)) {
        rowAnchor = rendererModel->getRowAt(e.pos());
        // A press outside the rows resets anchor and current row to -1, so that a following drag
        // has no start. It returns before the selection and the time fields are touched.
        if (rowAnchor < 0 || rowAnchor >= model.countVisible()) {
            rowAnchor = -1;
            rowCurrent = -1;
            return;
        }
        rowCurrent = rowAnchor;
        model.selectRange(rowAnchor, rowAnchor, true);
    } else if (e.isMiddleButton(false)) {
        // -1 stands for "no row", so the middle button passes an empty range and drops the
        // selection.
        model.selectRange(-1, -1, true);
    }
    clearDeltaFields();
    loggerComponent->repaintLoggerCompo();
}

void XLogWindow::onDragMouse(const XMouseEvent& e)
{
    if (!appenderGui || !rendererModel)
        return;
    ModelLogMessageGui& model = appenderGui->getModel();
    rowCurrent = rendererModel->getRowAt(e.pos());
    // Returns before the timer is touched, so automatic scrolling that has already started goes on
    // while the pointer is beyond the rows.
    if (rowCurrent < 0 || rowCurrent >= model.countVisible()) {
        rowCurrent = -1;
        return;
    }
    // Scrolling down needs both the last visible row and the lowest 50 pixels: at a height of 400,
    // y must be above 350. A short list whose last row lies higher up therefore does not scroll.
    // At the first visible row the list scrolls up, and anywhere between the timer stops.
    if (rowCurrent == rendererModel->lastVisibleRow.load() && e.pos().y() > loggerComponent->height() - 50) {
        autoScrollDown = true;
        timer.start();
    } else if (rowCurrent == rendererModel->firstVisibleRow.load()) {
        autoScrollDown = false;
        timer.start();
    } else {
        timer.stop();
    }
    // a drag without a valid press has no anchor and selects nothing
    const long long spanAll = model.selectRange(rowAnchor, rowCurrent, true);
    // Measures the step from the previous row to the current one. With the anchor at row 3 and the
    // pointer at row 7, the first span covers rows 3 to 7 and this one rows 6 to 7.
    const long long spanOne = model.selectRange(rowCurrent - 1, rowCurrent, false);
    // A negative span from either call means there is nothing to show, and both fields are cleared
    // so that no old value stays next to a new one.
    if (spanAll >= 0 && spanOne >= 0) {
        content.editDeltaAll->setText(seconds(spanAll));
        content.editDeltaOne->setText(seconds(spanOne));
    } else {
        clearDeltaFields();
    }
    loggerComponent->repaintLoggerCompo();
}

void XLogWindow::onDoubleClick(const XMouseEvent& e)
{
    if (!appenderGui || !rendererModel)
        return;
    ModelLogMessageGui& model = appenderGui->getModel();
    const int row = rendererModel->getRowAt(e.pos());
    // a row above the first one opens nothing
    if (row < 0 || row >= model.countVisible()) {
        rowCurrent = -1;
        return;
    }
    const LogMessage* msg = model.index(row);
    if (!msg)
        ORV_FATAL_NULL(QStringLiteral("lm == NULL"));
    show_log_message(msg);
}

void XLogWindow::onContextMenu(const XMouseEvent& e)
{
    if (!appenderGui)
        return;
    // The menu works on the selected messages, not on the row under the pointer; with no selection
    // no menu opens.
    const std::vector<LogMessage*> selection = appenderGui->getModel().getSelection();
    if (selection.empty())
        return;
    // the entries run after the menu has closed: the menu lives until then
    auto* menu = new XMenu(this);
    if (selection.size() == 1)
        onContextMenuOneMessage(*menu, selection.front());
    else
        onContextMenuOneMessage(*menu, selection);
    const QPointer<XMenu> guard(menu);
    // Blocks in its own event loop until the menu closes. Deletion follows 200 * 5 = 1000 ms
    // later, well after the 200 ms the entries wait. With the menu as the timer's context, the
    // timer does nothing if the menu is destroyed first.
    menu->exec(e.posGlobal());
    // the window, and the menu with it, may have gone while the menu ran
    if (guard)
        QTimer::singleShot(static_cast<int>(kMenuWaitMs) * 5, menu, [menu]() { menu->deleteLater(); });
}

QString XLogWindow::wholeLine(const LogMessage* msg) const
{
    QString line;
    QTextStream stream(&line);
    // Uses this window's time format and fraction setting, so copied lines follow the options last
    // applied.
    RendererLine::writeLinePrefix(stream, msg, config.formatTime, config.afterComma);
    stream.flush();
    return line + QLatin1Char(' ') + msg->toString();
}

void XLogWindow::onContextMenuOneMessage(XMenu& menu, const LogMessage* msg)
{
    if (!msg)
        return;
    // the message may be cleared before an entry runs: keep its number and texts, not the pointer
    const unsigned int number = msg->getNumber();
    const QString text = msg->toString();
    const QString whole = wholeLine(msg);
    // Turns null when the window is destroyed, which can happen between the click and the delayed
    // run of the entry. The entry then looks the message up again by its number, and only warns if
    // it is gone.
    QPointer<XLogWindow> self(this);
    *menu.createAction(QStringLiteral("showInfo message"), false, false, true, kMenuWaitMs) += [self, number]() {
        if (!self || !self->appenderGui)
            return;
        if (const LogMessage* m = self->appenderGui->getModel().findVisible(number))
            self->show_log_message(m);
        else
            logWarning("XLogWindow, message $ is no longer in the log window", number);
    };
    menu.addSeparator();
    *menu.createAction(QStringLiteral("copy message"), false, false, true, kMenuWaitMs) +=
        [text]() { XClipboard::setText(text); };
    *menu.createAction(QStringLiteral("copy whole message"), false, false, true, kMenuWaitMs) +=
        [whole]() { XClipboard::setText(whole); };
}

void XLogWindow::onContextMenuOneMessage(XMenu& menu, const std::vector<LogMessage*>& messages)
{
    QStringList texts;
    QStringList wholes;
    // Both texts are built while the menu is being filled, so the entries hold finished strings
    // and do not touch the messages when they run later.
    for (const LogMessage* msg : messages) {
        texts << msg->toString();
        wholes << wholeLine(msg);
    }
    const QString count = QString::number(messages.size());
    const QString plain = texts.join(QLatin1Char('\n'));
    const QString whole = wholes.join(QLatin1Char('\n'));
    *menu.createAction(QStringLiteral("copy %1 messages").arg(count), false, false, true, kMenuWaitMs) +=
        [plain]() { XClipboard::setText(plain); };
    *menu.createAction(QStringLiteral("copy %1 messages (whole)").arg(count), false, false, true, kMenuWaitMs) +=
        [whole]() { XClipboard::setText(whole); };
}

void XLogWindow::onCopyToClipboardMain(bool selectionOnly) const
{
    if (!appenderGui)
        return;
    // The method is const, yet the model is reached through a pointer and can be used here without
    // a cast.
    ModelLogMessageGui& model = appenderGui->getModel();
    // the logger's thread may extend the visible list meanwhile
    const std::vector<LogMessage*> list = selectionOnly ? model.getSelection() : model.visibleSnapshot();
    // With none or one message the clipboard keeps its content; a single message can be copied
    // from the context menu.
    if (list.size() < 2)
        return;
    QString text;
    // Each entry ends with a line break, the last one too, unlike the joined text of the context
    // menu. A null entry leaves an empty line.
    for (const LogMessage* msg : list) {
        if (msg)
            text += wholeLine(msg);
        text += QLatin1Char('\n');
    }
    XClipboard::setText(text);
}

void XLogWindow::show_log_message(const LogMessage* msg)
{
    if (!msg)
        return;
    // Black on white are the starting values; mapLogMessageToColors gets both variables and can
    // replace them by the configured colours.
    QColor text(Qt::black);
    QColor background(Qt::white);
    config.mapLogMessageToColors(msg, text, background);
    // A registered visualisation goes first. If it returns true it has dealt with the message and
    // no window is opened; on false the standard window follows.
    if (XRuntime::has_extra_Message_Visualisation()) {
        if (XRuntime::get_log_Message_Visualisation()(msg, text, background))
            return;
    }
    auto* window = new WindowMessage(this, Qt::WindowFlags());
    // fromNode sets this node, so in a window made by showLog it may be unset and the message
    // window then gets no node for its settings.
    if (nodeLogWindow)
        window->setNodeWin(nodeLogWindow->getCreateNode(QStringLiteral("WindowMessage"), QString()));
    window->setLogMessage(msg, text, background);
    window->setBounds(50, 50, 400, 200);
    window->show();
}

// ---- statics ----

XLogWindow* XLogWindow::fromNode(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("nAppender == NULL"));
    // A second window is treated as fatal: the text goes straight to the console, the thread
    // pauses so that it can be read, and _exit ends the process without running destructors.
    if (logWin) {
        Logger::printToCout("XLogWindow::from_node, ERROR - logWin already exist - exit in 5 sec");
        QThread::msleep(fatalPauseMs());
        _exit(130);
    }
    XNode* lw = node->getCreateNode(kLogWindow, QString());
    const QRect bounds = rectFromNode(lw);
    const bool visible = lw->getBool(QStringLiteral("visible"), false);
    // Done before the appender is looked up, so the node's enabled state matches the stored
    // visibility even when null is returned below.
    node->setEnabled(visible);
    AppenderGui* appender = loggerAppenderGui();
    if (!appender) {
        Logger::printToCout("XLogWindow::from_node, ERROR - NO GUI Appender");
        return nullptr;
    }
    auto* window = new XLogWindow();
    // Has to be set before the first setter that may trigger a save, and cleared only after
    // setVisible, because saving stores the real visibility.
    window->restoring = true;
    // Goes before setConfig: the boxes first take the model's mask, then the stored filter
    // replaces it, and that reaches the model only once the appender is set.
    window->setAppenderGUI(appender);
    window->setConfig(node);
    window->listenerClosing += [window]() { rectLogWindow = window->getBounds(); };
    const bool onTop = lw->getBool(QStringLiteral("alwaysOnTop"), false);
    // the button follows the stored state and keeps the window flag in step
    window->content.buttonAlwaysOnTop->setChecked(onTop);
    // The combo is not editable, so a stored format missing from its list leaves the shown entry
    // unchanged, while config keeps the stored one until Apply is pressed.
    window->content.comboFormatTime->setCurrentText(QString::fromUtf8(window->config.formatTime));
    window->content.comboSecondFormat->setCurrentIndex(static_cast<int>(window->config.afterComma));
    // Missing or unreadable bounds arrive with width -1 and lead to the default size of 800 by
    // 600.
    if (bounds.width() >= 1 && bounds.height() >= 1)
        window->setBounds(bounds);
    else
        window->resize(800, 600);
    window->nodeLogWindow = lw;
    window->setVisible(visible);
    window->restoring = false;
    return window;
}

XLogWindow* XLogWindow::showLog(bool show, bool save)
{
    AppenderGui* appender = loggerAppenderGui();
    if (!appender) {
        print3(QStringLiteral("XLogWindow::showLog - no appender GUI"));
        return nullptr;
    }
    // The constructor puts the new window into logWin, so the code after this block finds it there
    // whether it was just made or already existed.
    if (!logWin) {
        print3(QStringLiteral("XLogWindow::showLog - create_growable XLogWindow"));
        auto* window = new XLogWindow();
        window->setAppenderGUI(appender);
        window->resize(800, 600);
    }
    XLogWindow* window = logWin;
    // Hiding remembers the bounds for the next show. On a first show nothing is remembered, the
    // width is 0, and the window keeps its current size.
    if (!show)
        rectLogWindow = window->getBounds();
    else if (rectLogWindow.width() > 100)
        window->setBounds(rectLogWindow);
    window->setVisible(show);
    // Saves after setVisible, because saveStateIntoXNode stores isVisible() and not the requested
    // value.
    if (save)
        window->saveStateIntoXNode();
    return window;
}

bool XLogWindow::isLogShown()
{
    return logWin && logWin->isVisible();
}

// Works without a window: the visibility comes from the caller and the bounds from rectLogWindow,
// unlike saveStateIntoXNode, which reads both from the live window.
void XLogWindow::saveStateToXML(bool visible)
{
    if (!loggerAppenderGui())
        return;
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel || !kernel->getNodeApp())
        return;
    XNode* tools = kernel->getCreateNodeXTools(QString());
    XNode* ag = tools->getCreateNode(kAppenderGui, QString());
    ag->setEnabled(visible);
    XNode* lw = ag->getCreateNode(kLogWindow, QString());
    lw->setBool(QStringLiteral("visible"), visible);
    // the user's settings, not the defaults
    (logWin ? logWin->config : Config_XLogWindow()).toXNode(lw);
    // If no bounds were remembered this writes "0,0,0,0", which fromNode turns into the default
    // size because the width is below 1.
    rectToNode(lw, rectLogWindow);
}

void XLogWindow::setLogWinTitle(const QString& title)
{
    if (loggerAppenderGui() && logWin)
        logWin->setWindowTitle(title);
}

void XLogWindow::clearMessages()
{
    if (loggerAppenderGui() && logWin)
        logWin->onClearMessages();
}

void XLogWindow::setPause(bool on)
{
    AppenderGui* appender = loggerAppenderGui();
    if (!appender)
        return;
    // The model is set directly, so pausing works without a window. If the button changes as well,
    // its handler sets the same value again and, on resume, scrolls to the end.
    appender->getModel().setPause(on);
    if (logWin)
        logWin->content.buttonPause->setChecked(on);
}

bool XLogWindow::isPause()
{
    AppenderGui* appender = loggerAppenderGui();
    // Without an appender there is nothing to pause, so the answer is false.
    return appender ? appender->getModel().isPause() : false;
}

void XLogWindow::removeAppenderGuiNode()
{
    logDebug("XLogWindow::removeAppenderGuiNode - DEPRECATED");
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel || !kernel->getNodeApp())
        return;
    // Only disables the node and keeps its content, so stored bounds and filter are still there
    // later. If there is no such node, none is created for it.
    if (XNode* tools = kernel->getNodeXTools(QString())) {
        if (XNode* ag = tools->query(kAppenderGui))
            ag->setEnabled(false);
    }
}

} // namespace orv
