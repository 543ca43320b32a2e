/*
 * Lets the user edit a command line and environment, then starts the program as a new process or
 * puts it in place of the running one. start_or_restart_Process leads the way: the URL becomes a
 * CommandLine, setupGui turns that into fields, and after the dialog has run fromGUI reads the
 * fields back. Setup and reading both send the program name through resolveProgram, and the
 * outcome is compared once more before a start. Only the replacing path saves the application's
 * state; it then shuts down the logger, so a later failure is reported on stderr.
 */
#include <orv/lumex/dialogs/DiaStartProcess.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/XProcess.h>
#include <orv/XRecord.h>
#include <orv/lumex/AbstractWindow.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XModal.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

// The minimum label width of 100 matches the one passed for parameter rows, so that the input
// fields start in the same column.
XLineEdit* addRow(XPanel* parent, const QString& label)
{
    XPanel* row = parent->createPanelHorizontal(false);
    row->setName(label);
    XLabel* l = row->createLabel(label, true);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(100);
    return row->createLineEdit(QString(), true);
}

} // namespace

DiaStartProcess::DiaStartProcess(QWidget* parent) : XDialog(parent) {}

DiaStartProcess::~DiaStartProcess() = default;

// Yields the absolute path of an executable file, or an empty string if there is none. A bare name
// such as ls is searched for in PATH. Text with a slash must be absolute: bin/tool and ./tool give
// an empty string, so the result does not depend on the working directory.
QString DiaStartProcess::resolveProgram(const QString& program)
{
    const QString text = program.trimmed();
    if (text.isEmpty())
        return QString();
    QString path;
    if (text.contains(QLatin1Char('/'))) {
        if (!QFileInfo(text).isAbsolute())
            return QString();
        path = text;
    } else {
        path = QStandardPaths::findExecutable(text);
    }
    const QFileInfo info(path);
    // an execute bit as well: root passes the access test for any file
    const bool exeBit = info.permissions() & (QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // An empty path means that the search found nothing. The isFile test is needed because
    // directories usually carry execute bits too.
    return !path.isEmpty() && info.isFile() && info.isExecutable() && exeBit ? info.absoluteFilePath() : QString();
}

// Creates the fields and has to run before fromGUI, which treats a missing field as fatal.
void DiaStartProcess::setupGui(const CommandLine& cmd)
{
    XMainPanel* content = createContentPanel(true);
    content->setSpacing(2);

    edProgram = addRow(content, QStringLiteral("Program:"));
    // the program shown is the one that runs: its absolute path
    const QString resolved = resolveProgram(cmd.getProgram());
    // A program that cannot be resolved stays as it was given, so the user can see and correct it.
    edProgram->setText(resolved.isEmpty() ? cmd.getProgram() : resolved);
    edCommand = addRow(content, QStringLiteral("Command:"));
    edCommand->setText(cmd.getCommand());

    panParameter = content->createPanelVertical(false);
    panParameter->setSpacing(2);
    panParameter->setMargins(0, 0, 0, 0);
    panParameter->setSunken();
    XPanel* head = panParameter->createPanelHorizontal(false);
    XLabel* title = head->createLabel(QStringLiteral("Parameter"), true);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->createSpacer();
    XButton* add = head->createButtonImageIcon(QStringLiteral(":/res/icons/list-add.png"), QString(), QSize(16, 16));
    add->setAutoDefault(false);
    add->listenerClicked.add([this] { addParameter(); });
    for (const CommandLineItem& item : cmd.getItems())
        parameterFields.push_back(addParameterRow(item.key, item.value, 100));

    XPanel* envPanel = content->createPanelHorizontal(false);
    envPanel->setSunken();
    envPanel->setMargins(0, 0, 0, 0);
    edEnv = addRow(envPanel, QStringLiteral("Environment:"));
    edEnv->setPlaceholderText(QStringLiteral("NAME=value;NAME2=value2"));

    content->createSpacer();

    XPanel* buttons = content->createPanelHorizontal(false);
    btReplace = buttons->createButtonIcon(QStringLiteral("Replace Process"), QStringLiteral(":/res/icons/ok-apply.png"),
                                          QString());
    btNew = buttons->createButtonIcon(QStringLiteral("Start new Process"), QStringLiteral(":/res/icons/ok-apply.png"),
                                      QString());
    buttons->createSpacer();
    btCancel =
        buttons->createButtonIcon(QStringLiteral("Cancel"), QStringLiteral(":/res/icons/dialog-cancel.png"), QString());
    // Enter must never replace the running program
    btReplace->setAutoDefault(false);
    btNew->setAutoDefault(false);
    btCancel->setDefault(true);
    // The codes passed to done become the result of exec, which start_or_restart_Process
    // evaluates.
    btReplace->listenerClicked.add([this] { done(PROCESS_REPLACE); });
    btNew->listenerClicked.add([this] { done(PROCESS_NEW); });
    btCancel->listenerClicked.add([this] { done(PROCESS_CANCEL); });
}

// The key serves three purposes: as the row's name for the uniqueness test in addParameter, as the
// visible label, and as the field's object name, from which fromGUI takes the key again. The
// caller has to append the returned field to parameterFields, otherwise its value never reaches
// the command line.
XLineEdit* DiaStartProcess::addParameterRow(const QString& key, const QString& value, unsigned int labelWidth)
{
    XPanel* row = panParameter->createPanelHorizontal(false);
    row->setName(key);
    XLabel* label = row->createLabel(key, false);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(static_cast<int>(labelWidth));
    XLineEdit* edit = row->createLineEdit(value, true);
    edit->setObjectName(key);
    XButton* remove =
        row->createButtonImageIcon(QStringLiteral(":/res/icons/list-remove.png"), QString(), QSize(16, 16));
    remove->setAutoDefault(false);
    // The removal runs 200 ms after the click, and by then the row may be gone through an earlier
    // click or together with the dialog. The QPointer is null in that case, and the handler
    // returns before it touches this or the field.
    QPointer<XPanel> rowRef(row);
    remove->listenerClicked.add([this, rowRef, edit] {
        // not inside the button's own click
        XTools::run_in_gui_thread(
            [this, rowRef, edit] {
                if (!rowRef)
                    return;
                // The pointer leaves the list before the row goes; otherwise fromGUI would later
                // cast a pointer to a deleted field.
                parameterFields.erase(std::remove(parameterFields.begin(), parameterFields.end(), edit),
                                      parameterFields.end());
                panParameter->remove(rowRef.data(), true);
            },
            200);
    });
    return edit;
}

void DiaStartProcess::addParameter()
{
    // the dialog may go while the question runs
    const QPointer<DiaStartProcess> self(this);
    const QString name =
        XBoxInput::get_text(this, QStringLiteral("New Parameter"), QString(), QStringLiteral("Parameter name:"))
            .trimmed();
    if (!self || name.isEmpty())
        return;
    // The name becomes the key of a command line item, so a second row with the same name would
    // set the same key again in fromGUI.
    if (panParameter->containsName(name)) {
        XBox::warn(panParameter, QStringLiteral("Error"), QStringLiteral("name of Parameter ist not unique !"));
        return;
    }
    parameterFields.push_back(addParameterRow(name, QString(), 100));
}

// Turns the current field contents into a program with command line and environment. A program
// text that does not resolve is passed on as typed, which leaves the decision to the caller.
XProgramStraight DiaStartProcess::fromGUI() const
{
    if (!edProgram)
        ORV_FATAL_NULL(QStringLiteral("edProgram == NULL"));
    if (!edCommand)
        ORV_FATAL_NULL(QStringLiteral("edCommand == NULL"));
    if (!edEnv)
        ORV_FATAL_NULL(QStringLiteral("edEnv == NULL"));
    CommandLine cmd;
    const QString resolved = resolveProgram(edProgram->text());
    cmd.setProgram(resolved.isEmpty() ? edProgram->text() : resolved);
    cmd.setCommand(edCommand->text());
    // Values are set in the order of parameterFields: first the items from the URL, then the rows
    // the user added.
    for (QWidget* field : parameterFields) {
        if (auto* edit = dynamic_cast<XLineEdit*>(field))
            cmd.setString(edit->objectName(), edit->text());
    }
    XProgramStraight program;
    program.setCmd(cmd);
    // The running process's environment is loaded first and the typed entries are applied after
    // it, so the user enters only what should differ.
    XRecord env;
    env.fromEnvironment();
    env.fromString(edEnv->text(), true, false);
    program.setRecEnv(env);
    return program;
}

// Returns true if the replacement may go ahead: there is no kernel or no application node, the
// configuration was written, or the user accepts losing the changes. It returns false only when
// writing failed and the question was not answered with yes.
bool DiaStartProcess::saveBeforeReplace(QWidget* parent)
{
    // what the quit saves before the process image goes: the program's exit savers (configuration
    // record, bookmarks), the configuration file; not the end of the run, which a No would not undo
    KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (!kernel)
        return true;
    // every window's state goes with the file, as at the quit
    for (AbstractWindow* w : XTools::getAbstractWindows(false, false))
        w->saveStateToXml();
    // Fired after the windows have stored their state and before the file is written, so that what
    // the listeners save still goes into the file.
    kernel->listenerBeforeQuit.fire();
    if (!kernel->getNodeApp())
        return true;
    // Both are needed after a failed write: the log entry and the question to the user name the
    // reason and the file.
    QString why;
    QString path;
    if (kernel->configWriter) {
        // the run's own writer
        if (kernel->configWriter(why, path))
            return true;
    } else {
        // no run around: the kernel's tree, through the writer every save of the file goes through
        path = kernel->hasKey(QStringLiteral("cfg")) ? kernel->getString(QStringLiteral("cfg"))
                                                     : LumexTesting::getAppConfigPath();
        if (LumexTesting::writeConfig(Orvane::kernelRoot(), path, &why))
            return true;
    }
    logError("DiaStartProcess::start_or_restart_Process, configuration not written to '$': $", path, why);
    // the running program still holds the settings: the user chooses whether they go
    const QString text = xt(QStringLiteral("The configuration could not be saved.")) + QStringLiteral("\n\n") + why
                         + QStringLiteral("\n\n") + path + QStringLiteral("\n\n")
                         + xt(QStringLiteral("Restart anyway? The changes of this session are then lost."));
    // Any answer other than YES keeps the current program running.
    return XBox::ask_yes_no(parent, xt(QStringLiteral("Restart")), text) == XBox::YES;
}

bool DiaStartProcess::prepareReplace(QWidget* parent)
{
    if (!saveBeforeReplace(parent))
        return false;
    // Comes last because a failed save still has to be logged, and because the program carries on
    // with its logger if the user declines.
    Logger::quit();
    return true;
}

// Returns the started process for a new start, and null after a cancel, a refused program or a
// dropped restart. A successful replacement does not return at all, since the process image is
// exchanged. nWin must not be null.
XProcess* DiaStartProcess::start_or_restart_Process(QWidget* parent, XNode* nWin, const QString& url)
{
    if (!nWin)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    logDebug("DiaStartProcess::start_or_restart_Process, strURL <<<$>>>", url);
    XModal<DiaStartProcess> dia(parent);
    dia->setNodeWin(nWin->getCreateNode(QStringLiteral("Dialog"), QString()));
    CommandLine cmd;
    cmd.fromURL(url);
    dia->setupGui(cmd);
    dia->setBounds(50, 50, 700, 300);
    const int result = dia.exec();
    // The dialog can be destroyed while its event loop runs, so alive is asked before dia is used
    // again. Results other than the two start codes end here as well, and only an explicit cancel
    // is logged.
    if (!dia.alive() || (result != PROCESS_REPLACE && result != PROCESS_NEW)) {
        if (result == PROCESS_CANCEL)
            logDebug("DiaStartProcess::start_or_restart_Process, PROCESS_CANCEL");
        return nullptr;
    }
    logDebug(result == PROCESS_REPLACE ? "DiaStartProcess::start_or_restart_Process, PROCESS_REPLACE"
                                       : "DiaStartProcess::start_or_restart_Process, PROCESS_NEW");
    XProgramStraight program = dia->fromGUI();
    const QString path = program.getCmd().getProgram();
    // A path that fromGUI resolved resolves to itself again. An entry such as bin/tool was kept as
    // typed, gives an empty string here, differs and is refused. The test also notices a file that
    // has vanished since the fields were read.
    if (resolveProgram(path) != path) {
        logError("DiaStartProcess::start_or_restart_Process, no executable program '$': refused", path);
        return nullptr;
    }
    logInfo("DiaStartProcess::start_or_restart_Process, argv: '$' '$'", path,
            program.arguments().join(QStringLiteral("' '")));
    // A new process runs beside this one, so nothing is saved and the logger stays up.
    if (result == PROCESS_NEW)
        return program.startProgram();
    if (!prepareReplace(parent)) {
        logInfo("DiaStartProcess::start_or_restart_Process, restart dropped: the configuration was not saved");
        return nullptr;
    }
    program.reStartProgram();
    // only when the exec failed; the logger is gone
    std::fprintf(stderr, "DiaStartProcess::start_or_restart_Process, the process could not be replaced by '%s'\n",
                 qPrintable(path));
    return nullptr;
}

} // namespace orv
