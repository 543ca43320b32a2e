#ifndef TROSKAR_PREVIEWDIR_H
#define TROSKAR_PREVIEWDIR_H

#include "AbstractPreviewDir.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>

namespace orv {
class XSplitter;
} // namespace orv

namespace troskar {

class FolderTable;
class LimitedPreviewContainer;
class PanelThumbs;
class WinTroskar;

// A folder as a sortable table (name, size, date) beside a limited preview container that
// previews the entry selected in the table.
class PreviewDir : public AbstractPreviewDir
{
public:
    enum View { VIEW_TABLE = 0, VIEW_THUMB = 1 };

    PreviewDir();
    ~PreviewDir() override;

    void from_node(orv::XNode* node) override;
    void to_node() override;
    QWidget* widget_preview() override;
    void ini() override;
    bool open_file(const QFileInfo& fi) override;
    QFileInfo file_info() const override;
    QString type() const override { return QStringLiteral("PreviewDir"); }
    QString name() const override { return QStringLiteral("dirViewer"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override;
    void refresh() override;
    // stops the folder's listing and the thumbnails under way, as showing another folder does
    void cancel_loading() override;

    void set_text_file_extensions(const TextExtensions& extensions) override;
    void set_hidden_files(bool on) override;
    bool is_hidden_files() const override;
    ContextPreviews* contextPreviews() override;
    void onDeepInfo() override;

    void set_thumb_size(int size);
    int thumb_size() const;
    // the entry under the mouse while the mouse is inside the table, else empty
    QFileInfo fileUnderCursor() const;

    // shows a folder in the current view; the window gets the tiles' context menus
    void setFilepath(QWidget* window, const QString& path);
    // the table or the thumbnail view; re-lists the current folder
    void setView(int view);
    int view() const;

    // switches the directory preview of the active main window between its two views and lists
    // its folder again for the given window
    static void on_active_win_view(WinTroskar* window, int view);

    // the active main window's directory preview, and the given main window as a widget; set by
    // the main window's code, nothing is switched while it is empty
    struct ActiveWin
    {
        PreviewDir* preview = nullptr;
        QWidget* window = nullptr;
    };
    using ActiveWinLookup = std::function<ActiveWin(WinTroskar* window)>;
    static void setActiveWinLookup(ActiveWinLookup lookup);

    // opens a file in a window of its own (a double click on the entry's preview); set by the
    // main window's code, nothing is done while it is empty
    using StandAloneOpener = std::function<void(const QFileInfo&)>;
    static void setStandAloneOpener(StandAloneOpener opener);

    // for the owner and the tests
    FolderTable* table() const;
    LimitedPreviewContainer* limitedContainer() const;
    PanelThumbs* thumbPanel() const;
    orv::XSplitter* splitter() const;
    // the entries of the table's rows in their order, each made anew (a pass over every row)
    QList<QFileInfo> entries() const;
    // clicks on a header section as the user does
    void onHeaderClicked(int column);

    class Impl;

private:
    Impl* d;
};

} // namespace troskar

#endif
