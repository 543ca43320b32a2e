/*
 * Offers a control row for text statistics and shows the resulting HTML in a browser widget. on_go
 * checks the input and queues the count on the global pool with copies of everything it needs; the
 * finished report is posted back to the GUI thread. Every run has its own flag and number: stop
 * clears the flag, and a report is shown only while its number is current and running is set. ini
 * has to come before on_go and stop, which use its widgets.
 */
#include "gui/stats/Stats.h"

#include "gui/stats/StatsReport.h"
#include "gui/stats/Stats_p.h"

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XThreadPool.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTypedComboBox.h>

namespace troskar {

namespace {

const QString kGoText = QStringLiteral("Create word len statistics");

// One colour shared by all previews, returned by reference so that open_file can replace it for
// the dark style.
QColor& background()
{
    static QColor c(QStringLiteral("#dedede"));
    return c;
}

QColor& foreground()
{
    static QColor c(QStringLiteral("#000000"));
    return c;
}

} // namespace

Stats::Stats() : p(new private_Stats()) {}

Stats::~Stats()
{
    delete p;
}

QWidget* Stats::widget_preview()
{
    return p->topPanel.data();
}

void Stats::ini()
{
    p->ini();
}

bool Stats::open_file(const QFileInfo& info)
{
    orv::logDebug("Stats::open_file, <<<$>>>", orv::qt::toString(info));
    p->open_file(info);
    return true;
}

// self owns just a cell holding this pointer, not the object. Workers keep a weak_ptr to the cell,
// and once the destructor has reset self their lock fails.
private_Stats::private_Stats() : self(std::make_shared<private_Stats*>(this)) {}

private_Stats::~private_Stats()
{
    // a running count sees its flag cleared and ends; its report finds no preview
    if (runFlag)
        runFlag->store(false);
    self.reset();
}

QColor private_Stats::colorBackground()
{
    return background();
}

QColor private_Stats::colorText()
{
    return foreground();
}

void private_Stats::ini()
{
    topPanel = new orv::XPanel(true);
    topPanel->setMargins(0, 0, 0, 0);
    browser = topPanel->createBrowser(true);
    orv::XPanel* row = topPanel->createPanelHorizontal(false);
    row->createLabel(orv::xt(QStringLiteral("Show")), false);
    editCount = row->createLineEdit(QStringLiteral("50"), false);
    editCount->setMaximumWidth(60);
    checkAll = row->createCheckBox(orv::xt(QStringLiteral("All")), false, QString());
    checkAll->listenerChecked += [this](bool on) { editCount->setEnabled(!on); };
    row->create_fix_length_spacer(10);
    row->createLabel(orv::xt(QStringLiteral("Word Len")), false);
    comboLen = row->create<orv::XTypedComboBox<unsigned int>>();
    // Length 1 is a case of its own: the report then counts single characters, while 2 to 20 count
    // words of at least that length.
    for (unsigned int i = 1; i <= 20; i++)
        comboLen->add(i, QString());
    comboLen->select(3u);
    row->createSpacer();
    goButton = row->createButton(orv::xt(kGoText), QString());
    goButton->listenerClicked += [this]() { on_go(); };
}

void private_Stats::open_file(const QFileInfo& fi)
{
    fileInfo = fi;
    orv::logDebug("private_Stats::open_file, fi:$", orv::qt::toString(fi));
    if (orv::XTools::isOrvStyleDark()) {
        background() = QColor(QStringLiteral("#000000"));
        foreground() = QColor(QStringLiteral("#ffffff"));
    }
    if (browser)
        browser->setHtml(StatsReport::head(background(), foreground()) + StatsReport::file_header(fi)
                         + StatsReport::end());
}

// Does not wait for the worker, which sees its flag at the next line it reads.
void private_Stats::stop()
{
    running = false;
    if (runFlag)
        runFlag->store(false);
    goButton->setText(orv::xt(QStringLiteral("Go")));
    browser->setHtml(StatsReport::stopped(fileInfo, background(), foreground()));
}

void private_Stats::on_go()
{
    if (running.load()) {
        stop();
        return;
    }
    // A count of 0 stands for all entries, so with the box ticked the number field is not even
    // looked at.
    const QString countText = checkAll->isChecked() ? QStringLiteral("0") : editCount->text();
    const unsigned int len = comboLen->selected();
    bool ok = false;
    const unsigned int countShow = countText.toUInt(&ok, 10);
    // Empty, negative or non-numeric input ends here, before any state has changed.
    if (!ok) {
        orv::logDebug("private_Stats::ini, <<<$>>> is not a valid number", countText);
        return;
    }
    goButton->setText(orv::xt(QStringLiteral("Cancel...")));
    running = true;
    orv::logDebug("private_Stats::on_go, countShow:$, len:$, excludeDelims:$", countShow, len, QStringLiteral("true"));

    // A fresh flag per run: setting a shared one back to true could revive a cancelled worker that
    // has not looked at it yet.
    auto flag = std::make_shared<std::atomic<bool>>(true);
    runFlag = flag;
    const unsigned int run = ++runNumber;
    const QFileInfo fi = fileInfo;
    const QColor bg = background();
    const QColor fg = foreground();
    std::weak_ptr<private_Stats*> weak = self;
    orv::XThreadPool::start_function_global([flag, run, fi, countShow, len, bg, fg, weak]() {
        const QString report = StatsReport::generate(*flag, fi, countShow, len, bg, fg);
        orv::XTools::run_in_gui_thread(
            [report, run, weak]() {
                // The lock protects the cell, not the object, so this relies on the preview being
                // destroyed in the GUI thread too.
                std::shared_ptr<private_Stats*> alive = weak.lock();
                if (!alive)
                    return;
                private_Stats* d = *alive;
                // a stopped run or an earlier one: dropped
                if (run != d->runNumber || !d->running.load())
                    return;
                d->browser->setHtml(report);
                d->goButton->setText(orv::xt(kGoText));
                d->running = false;
            },
            0);
    });
}

} // namespace troskar
