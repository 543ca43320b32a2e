#include <orv/lumex/XBox.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace orv {

XBox::YES_NO_CANCEL XBox::ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    const auto answer =
        QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    return answer == QMessageBox::Yes ? YES : NO;
}

XBox::YES_NO_CANCEL XBox::ask_yes_no_cancel(QWidget* parent, const QString& title, const QString& text)
{
    const auto answer = QMessageBox::question(
        parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes)
        return YES;
    if (answer == QMessageBox::No)
        return NO;
    return CANCEL;
}

void XBox::info(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void XBox::warn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QMessageBox* XBox::showFailure(QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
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

QString XBoxInput::get_text(QWidget* parent, const QString& title, const QString& text, const QString& label)
{
    bool ok = false;
    const QString entered =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok, Qt::WindowFlags(), Qt::ImhNone);
    return ok ? entered : QString();
}

} // namespace orv
