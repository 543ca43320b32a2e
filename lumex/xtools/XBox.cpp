/*
 * Shows message, text input and file dialogs and turns their outcome into plain return values. The
 * modal calls run through XModal and check after exec that the dialog still exists, since it may
 * vanish with its parent; showFailure instead returns at once. Callers see a cancelled or vanished
 * dialog as NO, CANCEL or an empty string.
 */
#include <orv/lumex/XBox.h>

#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XModal.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdio>

namespace orv {

namespace {

// a box on the heap: its parent may go while it runs, and with it the box (an answer of Cancel)
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons buttons)
{
    // May be null; the box is then shown as usual.
    const KernelGUI* kernel = KernelGUI::kernelGuiOrNull();
    if (kernel && kernel->isQuitUnattended()) {
        // a quit by signal waits on no question: the text goes to standard error and the log
        logWarning("XBox, not asked during a quit nobody answers: '$' $", title, text);
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return QMessageBox::Cancel;
    }
    XModal<QMessageBox> box(icon, title, text, buttons, parent);
    // The test must come before box is used below: a destroyed box has no button to ask.
    if (box.exec() == -1 || !box.alive())
        return QMessageBox::Cancel;
    return box->standardButton(box->clickedButton());
}

} // namespace

XBox::YES_NO_CANCEL XBox::ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    const auto answer = runBox(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No);
    // Cancel from runBox also becomes NO, so a vanished box or an unattended quit never counts as
    // consent.
    return answer == QMessageBox::Yes ? YES : NO;
}

XBox::YES_NO_CANCEL XBox::ask_yes_no_cancel(QWidget* parent, const QString& title, const QString& text)
{
    const auto answer =
        runBox(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return YES;
    if (answer == QMessageBox::No)
        return NO;
    // Also reached when the box vanished or was not shown, so callers should treat CANCEL as no
    // answer.
    return CANCEL;
}

void XBox::info(QWidget* parent, const QString& title, const QString& text)
{
    runBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
}

void XBox::warn(QWidget* parent, const QString& title, const QString& text)
{
    runBox(QMessageBox::Warning, parent, title, text, QMessageBox::Ok);
}

// Returns while the box is still open. The box deletes itself when closed, so the returned pointer
// must not be used after that.
QMessageBox* XBox::showFailure(QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // Lets the box be found by name, for example with findChild.
    box->setObjectName(QStringLiteral("failureMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

QString XBoxInput::get_text(const QString& title, const QString& text, const QString& label)
{
    return get_text(nullptr, title, text, label);
}

// Cancelling gives an empty string, and so does accepting an empty field; isEmpty cannot tell them
// apart.
QString XBoxInput::get_text(QWidget* parent, const QString& title, const QString& text, const QString& label)
{
    XModal<QInputDialog> dialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setTextEchoMode(QLineEdit::Normal);
    dialog->setTextValue(text);
    dialog->setInputMethodHints(Qt::ImhNone);
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return QString();
    return dialog->textValue();
}

namespace {

QString chooseFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                   QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    XModal<QFileDialog> dialog(parent, caption, dir, filter);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return QString();
    // value(0) gives an empty string for an empty list, where indexing would be invalid.
    return dialog->selectedFiles().value(0);
}

} // namespace

QString XBoxFile::open_file(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return chooseFile(parent, caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString XBoxFile::save_file(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // AnyFile accepts a name that does not exist yet, which ExistingFile would refuse.
    return chooseFile(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
}

QString XBoxFile::folder(QWidget* parent, const QString& caption, const QString& dir)
{
    return chooseFile(parent, caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
}

} // namespace orv
