/*
 * Fills a table model with search results and turns clicks on its rows into previews, file drops
 * and events for the window. setup() has to run first, as it makes the widgets that the other
 * methods use without a check. Content results and plain files share one model and one table; the
 * model's basic mode decides which path a click, context menu or double click takes. A content
 * result is opened as text, where showText() paints its hits into a layer, or in the default
 * preview when it is binary. The summary page is built separately, as HTML from the counters of
 * the search.
 */
#include "PanelResults.h"

#include "dir/ContextPreviews.h"
#include "dir/XContainerPreviews.h"
#include "config/WinTroskarConfig.h"

#include <dadi/Trosk.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/TimeTools.h>
#include <orv/XDadiStats.h>
#include <orv/XPrint.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XSplitter.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XTranslate.h>
#include <orv/lumex/table/XTableViewClassic.h>
#include <orv/lumex/viewText/XTextView.h>

#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <initializer_list>

namespace troskar {

namespace {

constexpr int kScrollDelayMs = 200;
// beside a header's title: its left offset, the sort arrow and a gap
constexpr int kHeaderTitleRoom = 40;

// a translated format with each "$" filled by the next text in turn
QString summaryFillIn(const QString& format, std::initializer_list<QString> args)
{
    // One pass from left to right: inserted text is not searched again, so a "$" inside a path or
    // pattern stays as it is. "Files total:$, found in files:$" with "12" and "3" gives "Files
    // total:12, found in files:3". Texts beyond the last "$" are dropped, and a "$" without a text
    // stays in the output.
    QString out;
    int from = 0;
    for (const QString& arg : args) {
        const int at = format.indexOf(QLatin1Char('$'), from);
        if (at < 0)
            break;
        out += format.mid(from, at - from) + arg;
        from = at + 1;
    }
    return out + format.mid(from);
}

// the summary's common head: document, body colours, title and the time line
QString summaryHead(quint64 startMicroseconds)
{
    // The html, body and p elements opened here stay open; a page is complete only after kTail is
    // appended.
    QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n");
    // The light page sets a background only, #dedede from the three 222 values; the dark page
    // needs a text colour too.
    if (orv::KernelGUI::isOrvStyleDark())
        html += QStringLiteral("<body style=\"background-color:#2d3339;color:white;\">\n");
    else
        html += orv::xprintF("<body style=\"background-color:$;\">\n", QColor(222, 222, 222).name());
    html += QStringLiteral("<h3>") + orv::xt(QStringLiteral("Search Results")).toHtmlEscaped()
            + QStringLiteral("</h3><p style=\"font-size:18px;\">");
    // The counters are unsigned, so a start later than now would wrap to a huge time; the
    // comparison below turns that into 0. A start at 5000000 and now at 7500000 pass 2500000
    // microseconds to the formatter.
    const quint64 now = orv::getMicrosecondsSteady();
    html += summaryFillIn(orv::xt(QStringLiteral("Time:$ sec")),
                          {orv::formatMicrosecond_as_Sec(now > startMicroseconds ? now - startMicroseconds : 0)})
            + QStringLiteral(" <br/>");
    return html;
}

QString filesLine(const orv::XDadiStats& stats, bool shortForm)
{
    const QString total = orv::format1000(static_cast<long long>(stats.filesTotal.load()));
    const long long found = static_cast<long long>(stats.files.load());
    // The short form leaves out the second count when no file matched; the long form shows it even
    // when it is 0.
    if (shortForm && found == 0)
        return summaryFillIn(orv::xt(QStringLiteral("Files total:$")), {total});
    return summaryFillIn(orv::xt(QStringLiteral("Files total:$, found in files:$")), {total, orv::format1000(found)});
}

QString pathLine(const QString& path)
{
    // Escaped, because a folder name may contain "&" or "<", which the browser would take as
    // markup.
    return summaryFillIn(orv::xt(QStringLiteral("Path:$")), {path.toHtmlEscaped()}) + QStringLiteral(" <br/>");
}

// Closes the elements that summaryHead() opened, so it has to come last in each summary.
const QString kTail = QStringLiteral("</p></body>\n</html>\n");

} // namespace

PanelResults::PanelResults() : orv::XPanel(true), context(new ContextPreviews) {}

// Defined here, where ContextPreviews is a complete type: the unique_ptr in the class needs its
// destructor, and the header only declares the name.
PanelResults::~PanelResults() = default;

// The model is not attached here; setHeader() does that each time a new set of results is shown.
// The context gets the table and the preview container, so both have to exist before its ini()
// call.
void PanelResults::setup()
{
    stackedDetail = new orv::XPanelStacked(false);
    tableResult = new orv::XTableViewClassic();
    tableResult->set_args(true, orv::GROWABLE);
    tableResult->setObjectName(QStringLiteral("tableResult"));

    containerPreviews = new XContainerPreviews();
    if (containerPreviews == nullptr)
        ORV_FATAL_NULL(QStringLiteral("component == NULL"));
    stackedDetail->add(containerPreviews, true);

    context->setName(QStringLiteral("CONTEXT-RESULT"));
    context->ini(tableResult, containerPreviews);
    containerPreviews->addStandardPreviews();

    panelSummary = stackedDetail->createPanelVertical(true);
    panelSummary->setObjectName(QStringLiteral("resultSummary"));
    panelSummary->setMargins(0, 0, 0, 0);
    browserSummary = panelSummary->createBrowser(true);
    if (browserSummary == nullptr)
        ORV_FATAL_NULL(QStringLiteral("component == NULL"));

    setMargins(0, 0, 0, 0);
    setSpacing(0);
    splitter = createSplitter(false, tableResult, stackedDetail, true);

    tableResult->listenerHeaderClicked += [this](int column) { onTableHeaderSelected(column); };
    // The mode is asked at each click and not when connecting, since the same table shows content
    // results after one search and plain files after another.
    tableResult->listenerSelectedRow += [this](int row) {
        if (model.isBasicMode())
            on_jump_to_result_simple(row);
        else
            on_jump_to_result(row);
    };
    tableResult->listenerEnteredRow += [](int) {};
    tableResult->listenerContextMenu += [this](int row) { on_context_row(row); };
    tableResult->listenerDoubleClicked += [this](const QModelIndex& index) { on_double_click(index); };
    containerPreviews->set_preview_listener([this](const orv::Preview* p) { on_preview_open(p); });
}

// Called after the model is filled and sorted: it only shows the arrow for the given column and
// does not sort. flagShowHits must be set before, as it decides whether the Hits column is
// visible.
void PanelResults::setHeader(int sortColumn, bool descending)
{
    // Comes before the widths, because a header has no sections to size until a model gives it
    // columns.
    tableResult->setModel(&model);
    std::vector<orv::XHeaderView::Label> labels;
    // fit() below looks a title up by its column number, so this order has to match the COLUMN_
    // values of the model.
    for (const char* text : {"Name", "Size", "Date", "Hits", "Path"})
        labels.push_back({orv::xt(QString::fromLatin1(text)), true});
    tableResult->setHeaderLabelsExt(labels);
    QHeaderView* h = tableResult->horizontalHeader();
    // a column is at least as wide as its title and the sort arrow beside it
    const QFontMetrics fm(h->font());
    // The larger of the wanted width and the title's need wins: a Hits title 70 pixels wide needs
    // 70 + 40 = 110, which beats the 80 asked for.
    const auto fit = [&](int column, int width) {
        h->resizeSection(column, std::max(width, fm.horizontalAdvance(labels[size_t(column)].text) + kHeaderTitleRoom));
    };
    fit(FileResultModel::COLUMN_HITS, 80);
    fit(FileResultModel::COLUMN_DATE, 160);
    fit(FileResultModel::COLUMN_SIZE, 100);
    fit(FileResultModel::COLUMN_NAME, 240);
    // Path takes whatever width the other columns leave, so it gets no fixed size.
    h->setSectionResizeMode(FileResultModel::COLUMN_PATH, QHeaderView::Stretch);
    h->show();
    // a narrow Path column keeps both the start and the last folders of a path in sight
    // (without wrapping: a wrapped cell elides only its last line part)
    tableResult->setWordWrap(false);
    tableResult->setTextElideMode(Qt::ElideMiddle);
    // sorting 0 (up arrow) goes with a descending sort in this panel
    tableResult->setSortColum(sortColumn, descending ? orv::XHeaderView::SORT::UP : orv::XHeaderView::SORT::DOWN);
    tableResult->setColumnHidden(FileResultModel::COLUMN_HITS, !flagShowHits);
}

void PanelResults::setFileResults(std::vector<FileResult>& results)
{
    flagShowHits = true;
    // Logged before the move below, which takes the entries out of the caller's vector.
    orv::logDebug("PanelResults::setFileResults, ar.size():$", results.size());
    model.clear();
    model.set_results(std::move(results));
    // Remembered in the members, so that a later batch in appendFileResults() is sorted the same
    // way. The descending flag given to setHeader() is the opposite of sortAscending, and the two
    // have to be kept in step.
    sortColumn = FileResultModel::COLUMN_HITS;
    sortAscending = false;
    model.sort_column(sortColumn, sortAscending);
    setHeader(FileResultModel::COLUMN_HITS, true);
}

void PanelResults::appendFileResults(std::vector<FileResult>& results)
{
    // A table that shows plain files cannot take content results at its end, so the batch starts a
    // new list with the Hits column. This test comes before the one for an empty batch: even an
    // empty batch replaces a list of plain files.
    if (model.isBasicMode() || !flagShowHits) {
        setFileResults(results);
        return;
    }
    if (results.empty())
        return;
    // the new rows at the end, then all of them in order: one reset of the view
    model.append_results(std::move(results));
    model.sort_column(sortColumn, sortAscending);
    model.refreshAll();
}

void PanelResults::setFileResultsSimple(std::vector<QFileInfo>& files, FileResultSort* keys)
{
    // Set before setHeader(), which hides the Hits column because of it.
    flagShowHits = false;
    orv::logDebug("PanelResults::setFileResultsSimple, ar.size():$", files.size());
    model.clear();
    model.set_file_infos(std::move(files), keys);
    // Path ascending is the order for which ScanDirThread prepares its keys, so with keys handed
    // in this sort need not build them again. Another first column would lose that gain.
    sortColumn = FileResultModel::COLUMN_PATH;
    sortAscending = true;
    model.sort_column(sortColumn, sortAscending);
    setHeader(FileResultModel::COLUMN_PATH, false);
}

void PanelResults::onTableHeaderSelected(int column)
{
    orv::XHeaderView* h = tableResult->header();
    const int active = h->activeColumn().column;
    // An arrow at UP turns to DOWN, which sorts ascending; an arrow in another state turns to UP,
    // which sorts descending.
    const orv::XHeaderView::SORT::Sorting next = h->activeColumn().sorting == orv::XHeaderView::SORT::UP
                                                     ? orv::XHeaderView::SORT::DOWN
                                                     : orv::XHeaderView::SORT::UP;
    tableResult->setSortColum(active, next);
    orv::logDebug("PanelResults::onTableHeaderSelected, column:$, sort:$", active,
                  next == orv::XHeaderView::SORT::DOWN ? "DOWN" : "UP");
    // Kept for appendFileResults(), so that results arriving later follow the order the user has
    // picked.
    sortColumn = column;
    sortAscending = next == orv::XHeaderView::SORT::DOWN;
    model.sort_column(sortColumn, sortAscending);
    model.refreshAll();
}

void PanelResults::set_right_view(int view)
{
    // A value other than the two views changes nothing.
    if (view == VIEW_SUMMARY)
        stackedDetail->setCurrentWidget(panelSummary);
    else if (view == VIEW_PREVIEWS)
        stackedDetail->setCurrentWidget(containerPreviews);
}

void PanelResults::clear_detail()
{
    containerPreviews->cancel_loading();
    // Only the preview in front is closed. The widget shown need not belong to a preview, hence
    // the second check.
    if (QWidget* shown = containerPreviews->currentWidget()) {
        if (orv::Preview* preview = containerPreviews->previewByWidget(shown))
            preview->close_preview();
    }
    browserSummary->setText(QString());
    set_right_view(VIEW_SUMMARY);
}

void PanelResults::on_jump_to_result(int row)
{
    stackedDetail->setCurrentWidget(containerPreviews);
    const FileResult& fr = model.fileResultFromRow(row);
    // With Ctrl held the click hands the file to drop_file() and ends there: no selection event is
    // fired and no preview is loaded. The modifier is then set to 0 so that the next click does
    // not count as one with Ctrl.
    if (orv::XTools::is_modifier_control()) {
        orv::logDebug("PanelResults::on_jump_to_result, fi '$'", fr.fileInfo.absoluteFilePath());
        orv::XTools::drop_file(this, fr.fileInfo);
        orv::XTools::set_modifier(0);
        return;
    }
    listenerSelectedFile.fire(fr.fileInfo);

    // Binary content is opened in the default preview and leaves the method here, so no hits are
    // painted for it.
    if (fr.ramLayer.is_binary_file()) {
        orv::logDebug("PanelResults::on_jump_to_result, BIN FILE !");
        orv::Preview* hex = containerPreviews->defaultPreview();
        if (hex == nullptr)
            return;
        hex->open_file(fr.fileInfo);
        containerPreviews->setCurrentWidget(hex->widget_preview());
        context->shown_file(fr.fileInfo, hex);
        return;
    }

    // The preview in front may still be loading the file selected before; that load is stopped
    // before another file is opened.
    if (QWidget* shown = containerPreviews->currentWidget()) {
        if (orv::Preview* current = containerPreviews->previewByWidget(shown))
            current->cancel_loading();
    }
    // The text preview is asked for whatever the file's own extension is, because hits can only be
    // painted there. If there is none, the default preview steps in, and the cast sets the hex
    // font size only when it really is a hex view.
    orv::Preview* preview = containerPreviews->previewByExtension(QStringLiteral("txt"));
    if (preview == nullptr) {
        preview = containerPreviews->defaultPreview();
        if (auto* hex = dynamic_cast<orv::PreviewHex*>(preview))
            hex->set_font_size(int(cfg.fontSizeHexView));
    }
    if (preview == nullptr)
        return;
    // The font and the settings below are read from cfg for each file, so a changed setting shows
    // with the next result selected.
    preview->set_font(orv::XTools::getMonoFont(int(cfg.fontSize)));

    // Only a PreviewAscii has the layer for the marks. Another kind of preview still shows the
    // file, but without hits, and the method ends here.
    auto* ascii = dynamic_cast<orv::PreviewAscii*>(preview);
    if (ascii == nullptr) {
        preview->open_file(fr.fileInfo);
        containerPreviews->setCurrentWidget(preview->widget_preview());
        context->shown_file(fr.fileInfo, preview);
        orv::logError("PanelResults::on_jump_to_result, previewAscii == nullptr");
        return;
    }
    ascii->set_ruler(cfg.flagRuler);
    ascii->set_auto_wrap(cfg.flagAutoWrap);
    ascii->set_line_info_pos(static_cast<orv::PreviewAscii::LINE_INFO_POS>(cfg.li_pos));
    if (!ascii->open_file(fr.fileInfo)) {
        // the view is empty and says it cannot open the file: no hits are painted over it
        orv::dadi::XRamLayerGroup& group = ascii->get_XTextView().renderer.layerGroup;
        // The layer can still hold the marks of the file shown before. It may also be absent,
        // since showText() adds it only when it first needs it.
        if (orv::dadi::XRamLayer* layer = group.find_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT))
            layer->clear();
        containerPreviews->setCurrentWidget(ascii->widget_preview());
        context->shown_file(fr.fileInfo, ascii);
        return;
    }
    showText(ascii, fr);
    // the hot key that cycles the previews goes on from the text with its hits
    context->shown_file(fr.fileInfo, ascii);
}

// Layer 1000 of the text view takes the result's marks, green, mark 0 active; the view scrolls
// to it a moment later, when it has laid out the new file.
void PanelResults::showText(orv::Preview* preview, const FileResult& result)
{
    // hits counted without marks: the file is searched again for them
    const FileResult fr = Trosk::withMarks(result, markFilter);
    // The cast is unchecked: the caller must pass a PreviewAscii, which on_jump_to_result() has
    // tested with its dynamic_cast.
    auto* ascii = static_cast<orv::PreviewAscii*>(preview);
    orv::viewText::XTextView& view = ascii->get_XTextView();
    orv::dadi::XRamLayerGroup& group = view.renderer.layerGroup;
    // The layer is added once and then used again for the results that follow.
    if (!group.contains_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT))
        group.add_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT, false).set_enabled(true);
    orv::dadi::XRamLayer* layer = group.find_layer(orv::PreviewAscii::SEARCH_LAYER_DEFAULT);
    if (layer == nullptr)
        ORV_FATAL_NULL(QStringLiteral("pLayerActive == NULL"));
    if (fr.ramLayer.size() > 0) {
        ascii->set_XRamLayer(layer);
        // The marks of the last result go before the new ones are added, so that the two sets do
        // not mix.
        layer->clear();
        for (const orv::dadi::XRam& mark : fr.ramLayer)
            layer->add_mark(mark);
        layer->set_color_background(QColor(Qt::green).rgba());
        // Set after the marks are in, as index 0 needs a first mark to point to.
        layer->set_active_mark_index(0);
        if (const orv::dadi::XRam* active = layer->active_mark()) {
            // Copied by value into the timer's function: within the delay another result may clear
            // the layer, and a pointer to its mark would then be invalid.
            const orv::dadi::XRam target = *active;
            // bound to the view: dropped when the view is gone before the delay ran out
            QTimer::singleShot(kScrollDelayMs, &view, [v = &view, target] { v->scrollToRam(target); });
        }
    } else {
        orv::logDebug("PanelResults::on_jump_to_result, NIX");
    }
    view.viewport()->update();
    view.setFocus();
    containerPreviews->setCurrentWidget(ascii->widget_preview());
}

// The counterpart of on_jump_to_result() for plain files: there are no hits to paint, so the
// choice of the preview is left to the context. The Ctrl click works the same way.
void PanelResults::on_jump_to_result_simple(int row)
{
    orv::logDebug("PanelResults::on_jump_to_result_simple");
    stackedDetail->setCurrentWidget(containerPreviews);
    const QFileInfo fi = model.fromRow(row);
    if (orv::XTools::is_modifier_control()) {
        orv::logDebug("PanelResults::on_jump_to_result_simple, fi '$'", fi.absoluteFilePath());
        orv::XTools::drop_file(this, fi);
        orv::XTools::set_modifier(0);
        return;
    }
    listenerSelectedFile.fire(fi);
    context->select_file(fi);
}

void PanelResults::on_context_row(int row)
{
    orv::logDebug("PanelResults::setup, context at row:$, model row count:$", row, model.rowCount());
    // The table may report a row that the model does not have, such as -1 for no row; nothing is
    // fired then.
    if (row < 0 || row >= model.rowCount())
        return;
    // The listeners of a content result get a copy, which stays valid even if the model is
    // refilled while they are still at work.
    if (model.isBasicMode())
        listenerContextFileInfo.fire(model.fromRow(row));
    else
        listenerContextResult.fire(FileResult(model.fileResultFromRow(row)));
}

void PanelResults::on_double_click(const QModelIndex& index)
{
    const int row = index.row();
    // An invalid index has row -1, so these checks must come before the model is asked for the
    // row.
    if (!index.isValid() || row < 0 || row >= model.rowCount())
        return;
    orv::logDebug("PanelResults::setup, double click");
    if (model.isBasicMode()) {
        const QFileInfo fi = model.fromRow(row);
        orv::logDebug(4, "PanelResults::setup, double click, fi <<<$>>>", fi.absoluteFilePath());
        listenerOpenFileInfo.fire(fi);
        return;
    }
    const FileResult fr = model.fileResultFromRow(row);
    orv::logInfo(4, "PanelResults::setup, double click, fileResult <<<$>>>", fr.fileInfo.absoluteFilePath());
    listenerOpenResult.fire(fr);
}

void PanelResults::on_preview_open(const orv::Preview* preview)
{
    if (!model.isBasicMode() && model.rowCount() > 0) {
        listenerOpenResult.fire(FileResult(model.fileResultFromRow(tableResult->currentIndex().row())));
        return;
    }
    // Reached with plain files or an empty table: there is no content result to hand over, so the
    // file comes from the preview itself.
    if (preview != nullptr)
        listenerOpenFileInfo.fire(preview->file_info());
}

void PanelResults::create_html_search_summary(quint64 startMicroseconds, const orv::XDadiStats& stats,
                                              const QString& folder, const QString& pattern)
{
    QString html = summaryHead(startMicroseconds);
    html += pathLine(folder);
    // Read from the counter once, so that the choice between "time" and "times" and the number
    // printed agree.
    const unsigned long long hits = stats.hits.load();
    // The pattern fills the first "$" and the count the second, so a translation has to keep them
    // in this order.
    html += summaryFillIn(orv::xtCount(hits, QStringLiteral("Pattern <b>'$'</b> found $ time"),
                                       QStringLiteral("Pattern <b>'$'</b> found $ times")),
                          {pattern.toHtmlEscaped(), orv::format1000(static_cast<long long>(hits))})
            + QStringLiteral("<br/>");
    html += filesLine(stats, true);
    html += kTail;
    browserSummary->setText(html);
}

// For a search without a pattern: there is no hits line, and the files line is in its long form
// with both counts.
void PanelResults::create_html_dadi_summary(quint64 startMicroseconds, const orv::XDadiStats& stats,
                                            const QString& path)
{
    QString html = summaryHead(startMicroseconds);
    html += pathLine(path);
    html += filesLine(stats, false);
    html += kTail;
    browserSummary->setText(html);
}

} // namespace troskar
