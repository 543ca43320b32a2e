#ifndef TROSKAR_CONTEXTPREVIEWS_H
#define TROSKAR_CONTEXTPREVIEWS_H

#include <orv/NameAble.h>

#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <functional>
#include <set>
#include <vector>

class QWidget;

namespace orv {
class Preview;
}

namespace troskar {

class XContainerPreviews;

// Binds one widget that selects files (folder tree, result table, directory table) to a preview
// container: a selected file or folder opens in the preview that fits it, and the other previews
// that can show it form a cycle list for the cycling hot key and the per-type menu.
class ContextPreviews : public orv::NameAble
{
public:
    // the main window shows a selected file in its status bar: (widget of the context, file)
    using StatusBarHook = std::function<void(QWidget*, const QFileInfo&)>;
    // a copied selection goes into the content search of the window: (top-level window, text)
    using SearchContentHook = std::function<void(QWidget*, const QString&)>;

    ContextPreviews();
    ~ContextPreviews() override;

    // binds the widget and the container; null for either ends the program
    void ini(QWidget* widget, XContainerPreviews* container);
    // chooses, opens and shows the preview of a file or folder and rebuilds the cycle list
    void select_file(const QFileInfo& fi);
    // the widget's owner has shown the file in that preview itself (a search result with its
    // hits): the cycle list is made for the file and goes on from that preview
    void shown_file(const QFileInfo& fi, orv::Preview* shown);
    // shows the current file in the next preview of the cycle list that opens it
    void cycle_previews();
    // shows the current file in the cycle-list preview of that type ("PreviewHex", ...)
    void set_preview(const QString& type);
    bool isWidget(const QWidget* w) const;

    QFileInfo currentFile() const { return fileCurrent; }
    const std::vector<orv::Preview*>& cycleList() const { return arCycle; }
    int cycleIndex() const { return indexCycle; }
    XContainerPreviews* container() const;

    // the preview last chosen by any context's select_file, null when none or when it is gone
    static orv::Preview* currentPreview();
    // the container's first text preview, or null
    static orv::Preview* dadi_ascii_preview(XContainerPreviews* c);

    // the settings a preview is prepared with; the program's defaults
    struct Look
    {
        int fontSize = 14;
        int fontSizeHex = 14;
        bool ruler = true;
        bool autoWrap = false;
        int lineInfoPos = 1;
    };
    using LookHook = std::function<Look()>;
    // set where the program's settings live; the defaults while it is empty
    static void setLookHook(LookHook hook);
    static Look look();

    // set by the main window; nothing is done while a hook is empty
    static void setStatusBarHook(StatusBarHook hook);
    static void setSearchContentHook(SearchContentHook hook);

private:
    void prepare(orv::Preview* p) const;
    void buildCycleList(const QFileInfo& fi, const QString& ext);
    bool openInCycle(orv::Preview* p);

    QFileInfo fileCurrent;
    std::set<QString> textExtensions;
    std::vector<orv::Preview*> arCycle;
    int indexCycle = -1;
    QPointer<XContainerPreviews> containerPreviews;
    QPointer<QWidget> widget;
    unsigned int selectionListenerId = 0;
};

} // namespace troskar

#endif
