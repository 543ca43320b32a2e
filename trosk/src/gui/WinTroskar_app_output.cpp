// Output of applications started from the program: shown in the active main window.
#include "gui/WinTroskar.h"

#include "gui/apps/XAppRunner.h"

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTreeViewFiles.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

namespace troskar {

namespace {

// the output files of this run, removed when the program ends
QStringList& outputFiles()
{
    static QStringList files;
    return files;
}

void removeOutputFilesAtExit()
{
    // The flag is set only once an application object exists, so a call made before that returns
    // without connecting and a later call tries again. After the first success the handler is
    // connected exactly once, however many output files follow.
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, []() {
        for (const QString& f : outputFiles())
            QFile::remove(f);
        outputFiles().clear();
    });
}

// a new file only this user can read, in a folder of this user
QString writeOutputFile(const QString& text)
{
    const QString dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("app-output"));
    // mkpath also succeeds when the folder is already there, so this branch means it could not be
    // made.
    if (!QDir().mkpath(dir)) {
        orv::logError("WinTroskar::show_app_output, cannot create '$'", dir);
        return QString();
    }
    QTemporaryFile file(QDir(dir).filePath(QStringLiteral("XXXXXXXXXXXXXXXX.txt")));
    // Without this the QTemporaryFile destructor would delete the file when the function returns,
    // before a preview could read it. Removal is left to the quit handler instead.
    file.setAutoRemove(false);
    if (!file.open()) {
        orv::logError("WinTroskar::show_app_output, cannot create an output file in '$'", dir);
        return QString();
    }
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (!written) {
        file.remove();
        orv::logError("WinTroskar::show_app_output, cannot write '$'", file.fileName());
        return QString();
    }
    // Only a completely written file gets this far and onto the list; a partial one was removed
    // above.
    removeOutputFilesAtExit();
    outputFiles() << file.fileName();
    return file.fileName();
}

} // namespace

void WinTroskar::connect_program_output()
{
    XAppRunner::outputListener() = [](const QString& text) { on_app_output(text); };
}

void WinTroskar::on_app_output(const QString& text)
{
    if (WinTroskar* win = get_active_win())
        win->show_app_output(text);
}

QString WinTroskar::output_marker_path(const QString& text)
{
    const int p = text.indexOf(QLatin1String("$OUTPUT"));
    if (p < 0)
        return QString();
    const int eq = text.indexOf(QLatin1Char('='), p);
    if (eq < 0)
        return QString();
    int end = text.indexOf(QLatin1Char('\n'), eq);
    if (end < 0)
        end = text.size();
    // Whatever stands between the marker and "=" is skipped. For the line $OUTPUT = "/tmp/a b.txt"
    // the cut is the rest after "=", and dropping the quotes and trimming leaves /tmp/a b.txt.
    // Trimming comes last, so it also takes the carriage return of a Windows line end.
    QString path = text.mid(eq + 1, end - eq - 1);
    path.remove(QLatin1Char('"'));
    path.remove(QLatin1Char('\''));
    path = path.trimmed();
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || fi.isDir())
        return QString();
    return path;
}

void WinTroskar::show_app_output(const QString& text)
{
    // The text is stored first in every case. Without a usable marker the stored file itself is
    // previewed; with one, the tree selects the file that the marker names.
    const QString name = writeOutputFile(text);
    if (name.isEmpty())
        return;
    const QString path = output_marker_path(text);
    if (path.isEmpty())
        contextMain.select_file(QFileInfo(name));
    else if (treeView)
        treeView->selectFile(path, true);
}

WinTroskar* WinTroskar::get_active_win()
{
    for (orv::AbstractWindow* w : orv::XTools::getAbstractWindows(true, false)) {
        auto* win = dynamic_cast<WinTroskar*>(w);
        if (win && win->isActiveWindow())
            return win;
    }
    return nullptr;
}

} // namespace troskar
