#ifndef TROSKAR_DESKTOPHANDOVER_H
#define TROSKAR_DESKTOPHANDOVER_H

#include <QFileInfo>
#include <QString>

class QWidget;

namespace troskar {

// Hands a file to the desktop: its terminal, file manager or default program. A failure is shown in
// a message beside the parent window that does not block it (object name "failureMessage").
class DesktopHandOver
{
public:
    static void openTerminal(QWidget* parent, const QFileInfo& fi);
    static void showInFileManager(QWidget* parent, const QFileInfo& fi);
    static void openWithDefaultProgram(QWidget* parent, const QFileInfo& fi);
    static void showFailure(QWidget* parent, const QString& text);
};

} // namespace troskar

#endif
