#include "DesktopHandOver.h"

#include "gui/Terminal.h"

#include <orv/lumex/XBox.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>

#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

namespace troskar {

void DesktopHandOver::showFailure(QWidget* parent, const QString& text)
{
    // not modal: the window stays usable, and nothing waits for the box
    orv::XBox::showFailure(parent, orv::xt(QStringLiteral("Error")), text);
}

void DesktopHandOver::openTerminal(QWidget* parent, const QFileInfo& fi)
{
    QPointer<QWidget> guard(parent);
    Terminal::open_here(fi, [guard](const QString& text) {
        if (guard)
            showFailure(guard, text);
    });
}

void DesktopHandOver::showInFileManager(QWidget* parent, const QFileInfo& fi)
{
    if (!orv::XTools::showFolderInFileManager(fi.absoluteFilePath()))
        showFailure(parent, orv::xt(QStringLiteral("No file manager could show '%1'.")).arg(fi.absoluteFilePath()));
}

void DesktopHandOver::openWithDefaultProgram(QWidget* parent, const QFileInfo& fi)
{
    if (orv::XTools::open_file_with_default_program(fi))
        return;
    QString text = orv::xt(QStringLiteral("No program could open '%1'.")).arg(fi.absoluteFilePath());
    // the desktop hands files to xdg-open; without it the likely cause is a missing package
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        text += QStringLiteral("\n\n")
                + orv::xt(QStringLiteral("xdg-open was not found on the PATH; the package xdg-utils provides it."));
    showFailure(parent, text);
}

} // namespace troskar
