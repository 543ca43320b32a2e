/*
 * Turns a drop of local files on a widget into listener calls. The host widget derives from the
 * template, passes itself to the constructor and forwards its Qt drag and drop events to the x_
 * handlers. The drop handler collects paths and file infos in step, then fires the lists one after
 * another in the caller's thread.
 */
#ifndef ORV_LUMEX_XDROPPERFILES_H
#define ORV_LUMEX_XDROPPERFILES_H

#include <orv/XEventListener.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

namespace orv {

// The file-drop mix-in of widget T: a drop of local files fires four listener lists.
template <typename T>
class XDropperFiles
{
public:
    XEventListener<std::function<void(const std::vector<QString>&)>> listenerFiles;
    XEventListener<std::function<void(const QString&)>> listenerFile;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileInfo;
    XEventListener<std::function<void(const std::vector<QFileInfo>&)>> listenerFileInfos;

    XDropperFiles(const XDropperFiles&) = delete;
    XDropperFiles& operator=(const XDropperFiles&) = delete;

    XDropperFiles& operator=(XDropperFiles&& other)
    {
        pWidget = other.pWidget;
        listenerFiles.swapCallbacks(other.listenerFiles);
        listenerFile.swapCallbacks(other.listenerFile);
        listenerFileInfo.swapCallbacks(other.listenerFileInfo);
        listenerFileInfos.swapCallbacks(other.listenerFileInfos);
        return *this;
    }

protected:
    explicit XDropperFiles(T* widget) : pWidget(widget) {}
    virtual ~XDropperFiles() = default;

    virtual void x_dropEvent(QDropEvent* event)
    {
        const QMimeData* mime = event->mimeData();
        // A drop without URLs, such as plain text, leaves here before the proposed action is
        // accepted.
        if (!mime || !mime->hasUrls())
            return;
        std::vector<QString> names;
        std::vector<QFileInfo> infos;
        for (const QUrl& url : mime->urls()) {
            // a name may end in blanks: only a blank path is skipped, the name itself is kept
            const QString path = url.toLocalFile();
            if (path.trimmed().isEmpty())
                continue;
            names.push_back(path);
            infos.emplace_back(path);
        }
        event->acceptProposedAction();
        if (names.empty())
            return;
        // The single-file lists get just the first kept path; front() needs the empty check above.
        listenerFile.fire(names.front());
        listenerFiles.fire(names);
        listenerFileInfo.fire(infos.front());
        listenerFileInfos.fire(infos);
    }
    // Qt sends the later move and drop events only after the enter event is accepted; the content
    // is looked at in x_dropEvent.
    virtual void x_dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }
    virtual void x_dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }
    virtual void x_dragMoveEvent(QDragMoveEvent* event) { event->accept(); }

    T* pWidget;
};

} // namespace orv

#endif
