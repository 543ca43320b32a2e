/*
 * Shows a file's path, size and time and computes up to three checksums for it in the background.
 * set_file hands the file to the thread objects and may go on to on_calc_all, which queues the
 * enabled ones and starts a timer. The ticks poll busy and percent for the progress bar and stop
 * the timer once no worker is busy, while a listener per row fills in the digest. The active timer
 * doubles as the mark of a calculation under way. setup comes first: it builds the widgets and
 * fills threads.
 */
#include "gui/properties/WinProperties.h"

#include "gui/DesktopHandOver.h"
#include "gui/IconPath.h"
#include "gui/config/WinTroskarConfig.h"
#include "gui/properties/ThreadCalc.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/XTimer.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XProgressBar.h>
#include <orv/lumex/XSpacer.h>
#include <orv/lumex/XTools.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QPointer>
#include <QString>

namespace troskar {

namespace {

QString dateText(const QFileInfo& fi)
{
    // Without an AM/PM marker Qt reads hh as the 24-hour clock, so five past two in the afternoon
    // gives 14:05.
    return fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
}

void makeGrowableField(orv::XLineEdit* edit)
{
    edit->setReadOnly(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    edit->setSizePolicy(policy);
}

// a fresh look: the file may have changed kind since the info was taken
bool isRegularFile(const QFileInfo& fi)
{
    // QFileInfo caches what it has read, so asking fi itself could repeat an old answer. isFile
    // follows symbolic links: a link to a regular file passes.
    const QFileInfo now(fi.absoluteFilePath());
    return now.exists() && now.isFile();
}

} // namespace

// The thread objects exist from here on, but threads stays empty until setup. The timer has no
// parent, so the destructor has to delete it.
WinProperties::WinProperties(QWidget* parent)
    : WindowBase(parent),
      threadMd5(std::make_shared<ThreadCalc>()),
      threadSha1(std::make_shared<ThreadCalc>()),
      threadSha256(std::make_shared<ThreadCalc>()),
      timerProgress(new orv::XTimer(nullptr))
{
    set_icon(QStringLiteral(":/tro/icons/dadi3.svg"), QSize(64, 64));
    listenerClosing += [this]() { on_close(); };
}

WinProperties::~WinProperties()
{
    orv::logDebug("WinProperties::~WinProperties");
    // running workers are asked to end; one that still runs after the wait ends by itself (it
    // share-owns its thread object) and its result goes nowhere
    for (const auto& t : threads) {
        // Switched off before the wait, so that a run ending during it no longer reports to this
        // window.
        t->enableListener(false);
        // Workers are stopped one after another, each with its own limit of 200 ms, so three slow
        // ones can take about 600 ms.
        if (t->busy.load())
            t->stop(200);
    }
    delete timerProgress;
}

QString WinProperties::toString()
{
    return hasName() ? QStringLiteral("WinProperties@") + getName() : QStringLiteral("WinProperties");
}

// Call it once and with a node: a null node or an existing content panel is a fatal error. The
// node keeps the window state and, in a child node, the choice of checksums.
void WinProperties::setup(orv::XNode* node, bool deleteOnClose)
{
    if (node == nullptr)
        ORV_FATAL_NULL("nView == NULL");
    if (contentPanel() != nullptr)
        ORV_FATAL_EXPRESSION();
    if (deleteOnClose)
        setDeleteOnClose(true);
    addHotKeyMethod(Qt::Key_Escape, [this]() { close(); });
    setNodeWin(node);
    orv::XPanel* content = createContentPanel(true);

    orv::XPanel* rowFile = content->createPanelHorizontal(false);
    orv::XLabel* labelFile = rowFile->createLabel(orv::xt(QStringLiteral("File")), false);
    labelFile->setMinimumWidth(100);
    labelFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editPath = rowFile->createLineEdit(QString(), false);
    makeGrowableField(editPath);
    editSize = rowFile->createLineEdit(QString(), false);
    editSize->setReadOnly(true);
    editDate = rowFile->createLineEdit(QString(), false);
    editDate->setReadOnly(true);

    // The algorithms are set before the rows are built, because create_crc_panel takes both the
    // row label and the settings key from algo_as_string.
    threadMd5->checkSum.set_algo(orv::CheckSum::ALGO::MD5);
    threadSha1->checkSum.set_algo(orv::CheckSum::ALGO::SHA1);
    threadSha256->checkSum.set_algo(orv::CheckSum::ALGO::SHA256);

    // Holds one on/off value per algorithm. With nothing stored yet, MD5 starts switched on and
    // the other two off.
    orv::XNode* nodeSums = node->getCreateNode(QStringLiteral("CHECKSUMS"), QString());
    editMd5 = create_crc_panel(content, 100, nodeSums, threadMd5, true);
    editSha1 = create_crc_panel(content, 100, nodeSums, threadSha1, false);
    editSha256 = create_crc_panel(content, 100, nodeSums, threadSha256, false);
    // Until this line the loops over threads do nothing, so on_calc_all finds no enabled checksum
    // and returns before it touches the progress bar.
    threads = {threadMd5, threadSha1, threadSha256};

    orv::XPanel* rowButtons = content->createPanelHorizontal(false);
    orv::XButton* calc = rowButtons->createButtonIcon(orv::xt(QStringLiteral("Calculate checksum")),
                                                      QStringLiteral(":/tro/icons/calc.svg"), QString());
    calc->setIconSize(QSize(16, 16));
    calc->listenerClicked += [this]() {
        orv::logDebug("WinProperties::setup - calc all");
        on_calc_all();
    };
    orv::XButton* copyAll =
        rowButtons->createButtonIcon(orv::xt(QStringLiteral("Copy all")), iconPath(QStringLiteral("copy.svg")),
                                     orv::xt(QStringLiteral("Copy all to Clipboard")));
    copyAll->setIconSize(QSize(16, 16));
    copyAll->listenerClicked += [this]() { on_copy_all(); };
    // Spacer and progress bar take turns in the same place of the row: whenever one is shown, the
    // other is hidden.
    spacerProgress = rowButtons->add(new orv::XSpacer(), true);
    progressBar = rowButtons->createProgressBar(0, 100, 0, Qt::Horizontal);
    progressBar->hide();
    orv::XButton* manager = rowButtons->createButton(orv::xt(QStringLiteral("File Manager")), QString());
    manager->listenerClicked += [this]() {
        orv::logDebug("WinProperties::setup - explorer <$>", orv::qt::toString(file));
        DesktopHandOver::showInFileManager(this, file);
    };
    content->createSpacer();
    timerProgress->setInterval(100);
    timerProgress->listenerTimeout = [this]() { on_timer_check_progress(); };
}

// Builds one checksum row, ties its check box, label and copy button to the given thread object,
// and returns the field that receives the digest. The caller has to set the algorithm beforehand.
orv::XLineEdit* WinProperties::create_crc_panel(orv::XPanel* parent, int labelWidth, orv::XNode* node,
                                                const std::shared_ptr<ThreadCalc>& thread, bool defaultOn)
{
    orv::XPanel* row = parent->createPanelHorizontal(false);
    const QString name = thread->checkSum.algo_as_string();
    orv::XLabel* label = row->createLabel(name, false);
    label->setMinimumWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Read before the check box is made, so that the box opens in the stored state.
    thread->enabled = node->isBool(name, defaultOn);
    orv::XCheckBox* check = row->createCheckBox(QString(), thread->enabled.load(), QString());
    orv::XLineEdit* result = row->createLineEdit(QString(), false);
    makeGrowableField(result);
    // room for an MD5 digest (32 hex digits); the longer ones take the room of a wider window, so
    // that the row with its copy button fits a small screen
    result->setMinimumWidth(result->fontMetrics().horizontalAdvance(QString(32, QLatin1Char('F'))) + 12);

    // The finish listener below is stored in the thread object itself. Capturing the shared_ptr
    // there would make the object own itself and never be freed, hence the raw pointer.
    ThreadCalc* t = thread.get();
    // Switching a checksum off also clears its field, so no digest is left standing beside an
    // unticked box. The choice goes into the settings node at once.
    auto apply = [t, result, node, name](bool on) {
        t->enabled = on;
        if (!on)
            result->clear();
        node->setBool(name, on);
    };
    check->listenerChecked += apply;
    // A click on the label acts like one on the box. apply sets values and toggles nothing, so a
    // repeated call with the same state does no harm.
    label->listenerMousePress += [check, apply](const orv::XMouseEvent&) {
        check->setChecked(!check->isChecked());
        apply(check->isChecked());
    };
    thread->prepareListener(true);
    thread->enableListener(true);

    orv::XButton* copy = row->createButtonIcon(orv::xt(QStringLiteral("Copy")), iconPath(QStringLiteral("copy.svg")),
                                               orv::xt(QStringLiteral("Copy to Clipboard")));
    copy->setIconSize(QSize(16, 16));
    copy->listenerClicked += [result]() { orv::XClipboard::setText(result->text().trimmed()); };

    // runs in the GUI thread; the field may be gone with its window
    QPointer<orv::XLineEdit> field(result);
    thread->listenerFinished = [t, field]() {
        orv::logDebug("WinProperties::create_crc_panel - FINISHED");
        if (!field)
            return;
        // After an error the field is emptied, so that a digest from an earlier run cannot be
        // taken for this one.
        if (t->checkSum.get_error() != orv::CheckSum::ERR::NO_ERROR
            || t->checkSum.get_algo() == orv::CheckSum::ALGO::NOT_DEFINED)
            field->clear();
        else
            field->setText(t->checkSum.toString(false));
    };
    return result;
}

void WinProperties::setTitleFromFile(const QFileInfo& fi)
{
    setTitle(fi.fileName());
}

void WinProperties::set_file(const QFileInfo& fi)
{
    file = fi;
    // The three file fields are made together in setup, so this one test covers them. Before setup
    // the file is just remembered.
    if (editPath) {
        editPath->setText(fi.absoluteFilePath());
        editSize->setText(orv::formatBytes(double(fi.size())));
        editDate->setText(dateText(fi));
    }
    for (const auto& t : threads)
        t->checkSum.set_file(fi);
    // The setting counts millions of bytes: 20 allows files up to and including 20,000,000 bytes.
    // The ULL factor makes the product at least 64 bits wide.
    const unsigned long long limit = cfg.max_file_size_auto_calc_checksums * 1000000ULL;
    const bool autoCalc = cfg.flagPropAutoLoad && isRegularFile(fi) && (unsigned long long)fi.size() <= limit;
    orv::logDebug("WinProperties::set_file, max_file_size_auto_calc_checksums:$",
                  cfg.max_file_size_auto_calc_checksums);
    orv::logDebug("WinProperties::set_file, flagAutoCalc:$",
                  autoCalc ? QStringLiteral("true") : QStringLiteral("false"));
    if (autoCalc)
        on_calc_all();
}

// Follows the timer and not the busy flags, so it stays true after the last worker has ended until
// the next tick notices, normally within 100 ms.
bool WinProperties::is_calculating() const
{
    return timerProgress->isActive();
}

void WinProperties::stop_calculation()
{
    // a pause of at most 200 ms, spent waiting for the workers themselves
    for (const auto& t : threads) {
        if (t->busy.load()) {
            t->stop(200);
            t->percent = 0;
        }
    }
    timerProgress->stop();
    // Null as long as setup has not built the button row.
    if (progressBar) {
        progressBar->set_the_value(0);
        progressBar->hide();
        spacerProgress->show();
    }
}

// Works as a toggle: while the timer is active a second call cancels the calculation, otherwise it
// starts one run per enabled checksum. With none enabled it does nothing.
void WinProperties::on_calc_all()
{
    bool anyEnabled = false;
    for (const auto& t : threads)
        anyEnabled = anyEnabled || t->enabled.load();
    if (!anyEnabled)
        return;
    if (timerProgress->isActive()) {
        stop_calculation();
        return;
    }
    if (!isRegularFile(file)) {
        // a pipe would block a worker for good; a device or folder has no digest
        orv::logWarning("WinProperties::on_calc_all, <<<$>>> is not a regular file, no checksums",
                        file.absoluteFilePath());
        return;
    }
    timerProgress->start();
    orv::logDebug("WinProperties::on_calc_all");
    spacerProgress->hide();
    progressBar->show();
    for (const auto& t : threads) {
        if (!t->enabled.load())
            continue;
        // A cancelled worker may outlast the wait in stop_calculation. Its checksum object is
        // still in use then and must not be reset, so this algorithm sits out the round.
        if (t->busy.load()) {
            orv::logWarning("WinProperties::on_calc_all, $ still ends an earlier run", t->checkSum.algo_as_string());
            continue;
        }
        // Both resets come before start, because from then on the worker uses these members from
        // another thread.
        t->checkSum.reset();
        t->percent = 0;
        ThreadCalc::start(t);
    }
}

// The bar follows the slowest worker: at 80, 35 and 60 percent it shows 35. A finished worker is
// no longer busy and drops out of the minimum.
void WinProperties::on_timer_check_progress()
{
    orv::logDebug("WinProperties::on_timer_check_progress");
    int minPercent = 100;
    bool anyRunning = false;
    for (const auto& t : threads) {
        if (!t->busy.load())
            continue;
        anyRunning = true;
        orv::logDebug("WinProperties::on_timer_check_progress, percent:$", t->percent.load());
        minPercent = qMin(minPercent, t->percent.load());
    }
    // Nothing is left to wait for: the row goes back to its idle look, and stopping the timer ends
    // the calculating state.
    if (!anyRunning) {
        progressBar->set_the_value(0);
        timerProgress->stop();
        progressBar->hide();
        spacerProgress->show();
        return;
    }
    orv::logDebug("WinProperties::on_timer_check_progress, percent:$", minPercent);
    progressBar->set_the_value(minPercent);
}

QString WinProperties::copy_all_text() const
{
    if (!file.exists() || !file.isFile())
        return QString();
    QString s = file.absoluteFilePath() + QLatin1Char('\n');
    // The size appears twice, once rounded for reading and once as the exact number of bytes.
    s += orv::formatBytes(double(file.size())) + QStringLiteral(" - ") + orv::format1000(file.size())
         + QStringLiteral(" bytes\n");
    s += dateText(file) + QLatin1Char('\n');
    // During a calculation the digests are incomplete, so the text ends after the date line.
    if (!timerProgress->isActive()) {
        // The longest enabled name sets the column width, so that the colons line up: next to a
        // name of 6 characters, one of 3 gets 3 leading spaces.
        int longest = 0;
        for (const auto& t : threads) {
            if (t->enabled.load())
                longest = qMax(longest, t->checkSum.algo_as_string().size());
        }
        for (const auto& t : threads) {
            if (!t->enabled.load())
                continue;
            const QString name = t->checkSum.algo_as_string();
            s += QString(longest - name.size(), QLatin1Char(' ')) + name + QStringLiteral(": ")
                 + t->checkSum.toString(false) + QLatin1Char('\n');
        }
    }
    return s;
}

void WinProperties::on_copy_all()
{
    orv::logDebug("WinProperties::on_copy_all");
    const QString text = copy_all_text();
    // Empty text means there is no file to describe, and the clipboard keeps what it holds.
    if (!text.isEmpty())
        orv::XClipboard::setText(text);
}

// Needs the node given to setup. A calculation under way is cancelled before the window state is
// saved.
void WinProperties::on_close()
{
    orv::logDebug("WinProperties::on_close");
    if (getNodeWin() == nullptr)
        ORV_FATAL_NULL("nWin == NULL");
    if (timerProgress->isActive())
        stop_calculation();
    saveStateToXml();
}

} // namespace troskar
