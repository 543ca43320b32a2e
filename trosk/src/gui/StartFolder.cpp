/*
 * Decides which folder a window opens for a requested path and words the reason when it is not the
 * path itself. find checks the path with stat, then asks the caller's shows function; if either
 * refuses, it records why and climbs towards the root until a folder passes both. message builds
 * its text from that result.
 */
#include "gui/StartFolder.h"

#include <orv/lumex/XTranslate.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace troskar {

namespace {

// the most characters of a path the message shows
constexpr int kMostShown = 240;

// the folder above a path, empty above "/"
QString parentOf(const QString& path)
{
    // From /a/b the steps are /a, then /, then empty, which is what ends the climbing loops in
    // find.
    if (path.isEmpty() || path == QLatin1String("/"))
        return QString();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// 0 when the path can be looked at, else its errno
int lookAt(const QString& path, bool* isDir = nullptr)
{
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone reports ENOENT like a missing
    // path.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno;
    if (isDir)
        *isDir = S_ISDIR(st.st_mode);
    return 0;
}

// a long path cut in the middle
QString cut(const QString& path)
{
    if (path.size() <= kMostShown)
        return path;
    // Keeps 120 characters from each end, with an ellipsis between them.
    return path.left(kMostShown / 2) + QChar(0x2026) + path.right(kMostShown / 2);
}

} // namespace

StartFolder StartFolder::find(const QString& path, const Shows& shows)
{
    StartFolder out;
    const QString asked = QFileInfo(path).absoluteFilePath();
    const int err = lookAt(asked);
    if (err == 0 && shows(asked)) {
        out.shownPath = asked;
        return out;
    }
    if (err == ENOENT) {
        out.why = orv::xt(QStringLiteral("does not exist"));
    } else if (err == ENAMETOOLONG) {
        out.why = orv::xt(QStringLiteral("its path is too long"));
    } else if (err != 0) {
        out.why = orv::xt(QStringLiteral("cannot be read: %1")).arg(QString::fromLocal8Bit(std::strerror(err)));
    } else {
        // the highest folder above it that the tree leaves out
        QString outside = asked;
        // If the tree shows /h but neither /h/x nor /h/x/y, asking for /h/x/y names /h/x, the
        // folder where the hiding starts.
        for (QString up = parentOf(asked); !up.isEmpty() && !shows(up); up = parentOf(up))
            outside = up;
        out.why = orv::xt(QStringLiteral("the folder tree leaves out %1")).arg(outside);
    }
    // Several levels may be missing, or a parent may be a plain file, so each one is tested again.
    for (QString up = parentOf(asked); !up.isEmpty(); up = parentOf(up)) {
        bool dir = false;
        if (lookAt(up, &dir) == 0 && dir && shows(up)) {
            out.shownPath = up;
            return out;
        }
    }
    // The last resort, taken without asking shows.
    out.shownPath = QStringLiteral("/");
    return out;
}

QString StartFolder::message(const QString& asked) const
{
    if (why.isEmpty())
        return QString();
    return orv::xt(QStringLiteral("cannot open")) + QStringLiteral(": ") + why + QLatin1Char('\n') + cut(asked)
           + QStringLiteral("\n\n") + orv::xt(QStringLiteral("Shown instead: %1")).arg(cut(shownPath));
}

} // namespace troskar
