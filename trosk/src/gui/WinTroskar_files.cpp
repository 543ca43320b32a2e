// Renaming and deleting files and folders from the main window.
#include "gui/WinTroskar.h"

#include "gui/config/WinTroskarConfig.h"

#include <orv/Log.h>
#include <orv/SystemTools.h>
#include <orv/lumex/Preview.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>

#include <QDir>
#include <QFile>
#include <QPointer>

namespace troskar {

namespace {

// Changes files and folders on disk for the main window. Two context menu entries and a command
// for the file in the current preview lead to the same two routines, one that renames and one that
// deletes. Both check the read-only setting first, then ask the user, then touch the disk. After a
// success the parent folder is selected; a failure is told in a warning box and leaves the
// selection alone.
constexpr unsigned long long kMenuWaitMs = 200;

} // namespace

// True means the caller must stop: the user has already been told. The title comes in
// untranslated, since the log takes it raw and only the box passes it through orv::xt.
bool WinTroskar::refused_read_only(const QString& title)
{
    if (!cfg.flag_tro_read_only)
        return false;
    orv::logInfo("WinTroskar::refused_read_only, '$' refused: read-only", title);
    orv::XBox::info(this, orv::xt(title), read_only_text());
    return true;
}

QString WinTroskar::read_only_text()
{
    return orv::xt(QStringLiteral("Read-Only is on: renaming and deleting are not allowed.\nSwitch Read-Only off in "
                                  "the configuration to allow them."));
}

void WinTroskar::create_rename_delete(QMenu* menu, const QFileInfo& fi)
{
    if (!menu)
        return;
    orv::XAction* rn =
        orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Rename")), false, false, true, kMenuWaitMs);
    // The listener keeps its own copy of fi, so the entry acts on the file the menu was built for,
    // whatever is selected later. Read-only is checked when the entry runs, not here.
    rn->listener = [this, fi]() { rename(fi); };
    orv::XAction* del =
        orv::XMenu::createAction(menu, orv::xt(QStringLiteral("Delete")), false, false, true, kMenuWaitMs);
    del->listener = [this, fi]() { on_delete(fi); };
}

// An empty result means the name is refused. For /data/a.txt the name b.txt gives /data/b.txt,
// while sub/b.txt is refused for its slash.
QString WinTroskar::rename_target(const QFileInfo& fi, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QChar(0)))
        return QString();
    const QDir folder(fi.absolutePath());
    // QDir::filePath returns an absolute name unchanged, such as a drive path on Windows, which
    // has no forward slash to be caught above; the folder comparison below stops it.
    const QString target = folder.filePath(name);
    // the new name stays in the file's own folder
    if (QFileInfo(target).absolutePath() != folder.absolutePath())
        return QString();
    return target;
}

void WinTroskar::rename(const QFileInfo& fi)
{
    if (refused_read_only(QStringLiteral("Rename")))
        return;
    const QFileInfo parent(fi.absolutePath());
    // the window may go while the question runs
    const QPointer<WinTroskar> self(this);
    const QString answer = orv::XBoxInput::get_text(this, orv::xt(QStringLiteral("Rename")), fi.fileName(), QString());
    if (!self)
        return;
    // An empty answer renames nothing, yet the parent folder is still selected at the end.
    if (!answer.isEmpty()) {
        const QString target = rename_target(fi, answer);
        if (target.isEmpty()) {
            orv::logWarning("WinTroskar::rename, refused name '$'", answer);
            orv::XBox::warn(this, orv::xt(QStringLiteral("Error")),
                            orv::xt(QStringLiteral("Cannot rename file")) + QLatin1Char('\n')
                                + orv::xt(QStringLiteral("Not a valid name")));
            return;
        }
        QFile file(fi.absoluteFilePath());
        // QFile::rename does not overwrite: if the target exists it returns false, and the user
        // sees the reason.
        if (!file.rename(target)) {
            const QString why = file.errorString();
            orv::logWarning("WinTroskar::rename, '$' -> '$' failed: $", fi.absoluteFilePath(), target, why);
            orv::XBox::warn(this, orv::xt(QStringLiteral("Error")),
                            orv::xt(QStringLiteral("Cannot rename file")) + QLatin1Char('\n') + why + QLatin1Char('\n')
                                + target);
            return;
        }
    }
    on_treeView_selectFile(parent);
}

void WinTroskar::on_delete(const QFileInfo& fi)
{
    if (refused_read_only(QStringLiteral("Delete")))
        return;
    const QFileInfo parent(fi.absolutePath());
    // a link is removed itself, never what it points to
    const bool folder = fi.isDir() && !fi.isSymLink();
    const QString title = folder ? QStringLiteral("Delete Directory") : QStringLiteral("Delete File");
    const QString question = folder ? orv::xt(QStringLiteral("Do you really want to delete directory ?"))
                                    : orv::xt(QStringLiteral("Do you really want to delete file ?"));
    const QString message = question + QLatin1Char('\n') + fi.absoluteFilePath();
    if (orv::XBox::ask_yes_no(this, orv::xt(title), message) != orv::XBox::YES)
        return;
    // Closed only after the yes, so a declined question leaves the preview open, and before the
    // deletion, so it no longer shows a file that is going.
    if (orv::Preview* p = ContextPreviews::currentPreview())
        p->close_preview();
    orv::logInfo("WinTroskar_modify::on_delete, Preview-Open-Counter:$", orv::Preview::open_counter());
    // isDir follows links, so a link to a folder has folder == false and takes the deleteFile
    // branch. removeRecursively goes on past entries it cannot remove: false can mean a partly
    // emptied folder.
    const bool done = folder ? QDir(fi.absoluteFilePath()).removeRecursively() : orv::deleteFile(fi.absoluteFilePath());
    if (done) {
        on_treeView_selectFile(parent);
        return;
    }
    const QString what =
        folder ? orv::xt(QStringLiteral("Cannot Delete Directory")) : orv::xt(QStringLiteral("Cannot Delete File"));
    orv::XBox::warn(this, orv::xt(QStringLiteral("Error")), what + QLatin1Char('\n') + fi.absoluteFilePath());
}

void WinTroskar::on_rename()
{
    orv::logDebug("WinTroskar::on_rename");
    if (orv::Preview* p = ContextPreviews::currentPreview())
        rename(p->file_info());
}

} // namespace troskar
