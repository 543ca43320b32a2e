/*
 * Turns a dialog's Qt signals and events into listener calls and fills the dialog with one content
 * panel made by the registered factory. An event goes to propagateEvent first and reaches QDialog
 * when it is not taken there. Showing, moving and resizing each call keepFrameOnScreen. Closing
 * runs through done, whose last step fires the listener that stores the bounds.
 */
#include <orv/lumex/XDialog.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XNode.h>
#include <orv/lumex/XTools.h>

#include <QMoveEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace orv {

XAtomic<bool> XDialog::atomicFlagDebug(false);

XDialog::XDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), AbstractWindow(this), XEventPropagation<XDialog>(this)
{
    if (atomicFlagDebug.load())
        logDebug("XDialog::XDialog");
    // Stores the bounds as x,y,width,height: a 640 by 480 dialog at 100,50 gives "100,50,640,480".
    // Without a window node nothing is stored.
    listenerClosing += [this]() {
        if (XNode* node = getNodeWin()) {
            const QRect r = getBounds();
            node->setString(QStringLiteral("bounds"),
                            QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
        }
    };
    QObject::connect(this, &QDialog::accepted, this, [this]() { listenerAccepted.fire(); });
    QObject::connect(this, &QDialog::rejected, this, [this]() { listenerRejected.fire(); });
    QObject::connect(this, &QDialog::finished, this, [this](int r) { listenerFinished.fire(r); });
    // Clears one bit and keeps the other flags. setWindowFlags hides a visible widget, so this
    // belongs before the first show.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

XDialog::~XDialog()
{
    if (atomicFlagDebug.load())
        logAtLevel(0x1000u, 0, "XDialog::~XDialog");
}

QString XDialog::toString()
{
    QString s = orvType();
    if (hasName())
        s += QLatin1Char('@') + getName();
    return s;
}

XMainPanel* XDialog::create_main_panel(Qt::Orientation orientation)
{
    if (XTools::isDebug())
        logDebug("XDialog::create_main_panel");
    const ContentPanelFactory& factory = contentPanelFactory();
    if (!factory.create || !factory.widget) {
        logError("XDialog::create_main_panel, no content panel factory registered");
        return nullptr;
    }
    XMainPanel* panel = factory.create(orientation == Qt::Vertical);
    // The layout is installed on the dialog itself. A widget takes one layout, so the dialog must
    // not have another yet.
    auto* box = new QVBoxLayout(this);
    box->addWidget(factory.widget(panel), 0);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    setContentPanel(panel);
    return panel;
}

void XDialog::refreshGUI()
{
    XMainPanel* panel = contentPanel();
    if (!panel) {
        logError(8, "XDialog::refreshGUI , panContent == nullptr");
        return;
    }
    if (const auto& refresh = contentPanelFactory().refreshGUI)
        refresh(panel);
}

void XDialog::re_Layout()
{
    if (XMainPanel* panel = contentPanel()) {
        if (const auto& reLayout = contentPanelFactory().reLayout)
            reLayout(panel);
    }
    // Runs without a panel too, so the dialog still shrinks or grows to its size hint.
    adjustSize();
}

bool XDialog::isExecOK(int code)
{
    // exec blocks until the dialog is finished. A dialog ended with done(5) gives true for code 5
    // and false for other codes.
    return exec() == code;
}

void XDialog::done(int r)
{
    // The base call hides the dialog and emits its signals, so accepted, rejected and finished
    // listeners run before the closing ones.
    QDialog::done(r);
    cleanupBeforeFinalClose();
    listenerClosing.fire();
}

// accept and reject finish through done, so the closing listeners run once
void XDialog::accept()
{
    QDialog::accept();
}

void XDialog::reject()
{
    QDialog::reject();
}

bool XDialog::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QDialog::event(e);
}

void XDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // the first-show work sees the size the window keeps
    keepFrameOnScreen();
    afterShownEvent();
}

void XDialog::afterShownEvent()
{
    afterShownCommon();
}

void XDialog::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    listenerHidden.fire();
}

void XDialog::moveEvent(QMoveEvent* e)
{
    QDialog::moveEvent(e);
    if (XTools::isDebug())
        logDebug("XDialog::moveEvent, posMemory:$", qt::toString(e->pos()));
    listenerMoved.fire();
    // the window manager's frame shows in the first moves and resizes after the show
    keepFrameOnScreen();
}

void XDialog::resizeEvent(QResizeEvent* e)
{
    if (XTools::isDebug())
        logDebug("XDialog::resizeEvent, size:$", qt::toString(e->size()));
    listenerResized.fire();
    QDialog::resizeEvent(e);
    keepFrameOnScreen();
}

} // namespace orv
