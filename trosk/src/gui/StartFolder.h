#ifndef TROSKAR_STARTFOLDER_H
#define TROSKAR_STARTFOLDER_H

#include <QString>

#include <functional>

namespace troskar {

// Where a window opens for the path it is started with: the path itself when the folder tree can
// show it, else the nearest folder above it that the tree shows, and why the path is not shown.
class StartFolder
{
public:
    // whether the folder tree shows a path that exists
    using Shows = std::function<bool(const QString& path)>;

    static StartFolder find(const QString& path, const Shows& shows);

    // the path the tree selects
    const QString& shown() const { return shownPath; }
    // why the path asked for is not the one shown (translated); empty when it is
    const QString& reason() const { return why; }
    // the message for the window: the reason, the path asked for (long ones cut in the middle) and the
    // folder shown instead; empty when the path is shown
    QString message(const QString& asked) const;

private:
    QString shownPath;
    QString why;
};

} // namespace troskar

#endif
