#ifndef TROSKAR_PANELRESULTS_H
#define TROSKAR_PANELRESULTS_H

#include "FileResultModel.h"

#include <dadi/FileResult.h>

#include <orv/XEventListener.h>
#include <orv/dadi/XContentFilter.h>
#include <orv/lumex/XPanel.h>

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QModelIndex;

namespace orv {
class Preview;
class XBrowser;
class XPanelStacked;
class XSplitter;
class XTableViewClassic;
struct XDadiStats;
} // namespace orv

namespace troskar {

class ContextPreviews;
class FileResultSort;
class XContainerPreviews;

// The results of a search: a sortable table over a detail area that shows either the summary
// of the search or the preview of the selected result, its hits marked.
class PanelResults : public orv::XPanel
{
public:
    enum RightView { VIEW_SUMMARY = 0, VIEW_PREVIEWS = 1 };

    PanelResults();
    ~PanelResults() override;

    // Builds the widgets and connects the table; once, after construction.
    void setup();

    // A content search: takes the results over, most hits first.
    void setFileResults(std::vector<FileResult>& results);
    // More results of the same content search, after those shown; the rows keep the table's
    // sort order. The caller's vector is left empty.
    void appendFileResults(std::vector<FileResult>& results);
    // The content expression of the results shown: a result whose hits were counted only is
    // searched again with it when its file is shown, so that every hit is marked there.
    void setMarkFilter(const orv::dadi::XContentFilter& filter) { markFilter = filter; }
    // A search without content expression: takes the files over, sorted by path, no Hits column.
    // keys: the files sorted by path already, off the GUI thread (see FileResultModel::set_file_infos)
    void setFileResultsSimple(std::vector<QFileInfo>& files, FileResultSort* keys = nullptr);

    void on_jump_to_result(int row);
    void on_jump_to_result_simple(int row);
    void onTableHeaderSelected(int column);
    void set_right_view(int view);
    // A new search starts: the summary of the last one goes, and so does the file it showed.
    void clear_detail();

    // startMicroseconds: getMicrosecondsSteady() at the start of the search.
    void create_html_search_summary(quint64 startMicroseconds, const orv::XDadiStats& stats, const QString& folder,
                                    const QString& pattern);
    void create_html_dadi_summary(quint64 startMicroseconds, const orv::XDadiStats& stats, const QString& path);

    bool isShowHits() const { return flagShowHits; }
    FileResultModel& resultModel() { return model; }
    orv::XTableViewClassic* table() const { return tableResult; }
    XContainerPreviews* previews() const { return containerPreviews; }
    orv::XPanelStacked* detail() const { return stackedDetail; }
    orv::XBrowser* summary() const { return browserSummary; }
    ContextPreviews& previewContext() { return *context; }

    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerContextFileInfo;
    orv::XEventListener<std::function<void(const FileResult&)>> listenerContextResult;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerOpenFileInfo;
    orv::XEventListener<std::function<void(const FileResult&)>> listenerOpenResult;
    // A result was selected: the window shows the file in its status bar.
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerSelectedFile;

private:
    void setHeader(int sortColumn, bool descending);
    void on_context_row(int row);
    void on_double_click(const QModelIndex& index);
    void on_preview_open(const orv::Preview* preview);
    void showText(orv::Preview* preview, const FileResult& result);

    bool flagShowHits = true;
    // the order of the rows: column and direction of the last sort
    int sortColumn = FileResultModel::COLUMN_HITS;
    bool sortAscending = false;
    orv::XSplitter* splitter = nullptr;
    orv::XTableViewClassic* tableResult = nullptr;
    XContainerPreviews* containerPreviews = nullptr;
    std::unique_ptr<ContextPreviews> context;
    orv::XPanel* panelSummary = nullptr;
    orv::XPanelStacked* stackedDetail = nullptr;
    FileResultModel model;
    orv::XBrowser* browserSummary = nullptr;
    orv::dadi::XContentFilter markFilter;
};

} // namespace troskar

#endif
