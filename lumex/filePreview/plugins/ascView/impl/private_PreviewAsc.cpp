/*
 * Builds and drives the widgets of the text preview: a ruler beside an overlay that stacks the
 * text view, the line-count label and a notice for files that cannot be shown. open_file records
 * the path, watches it and loads it; later changes on disk pass from the watcher through a timer
 * to on_file_changed, which loads the text again. Success clears the notice and updates the count,
 * while failure empties the view and shows the reason. Arrow keys and control-clicks work on the
 * marks of the active layer, which is held as a pointer and an id.
 */
#include "private_PreviewAsc.h"

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/dadi/XRamLayer.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XRuler.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XTextView.h>
#include <orv/lumex/viewText/XTextViewModel.h>

#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace orv {

namespace {

// Calls back after each resize of a widget.
class ResizeFollower : public QObject
{
public:
    // The widget is the parent, so it deletes the follower and nobody has to keep the pointer.
    ResizeFollower(QWidget* w, std::function<void()> resized) : QObject(w), resized(std::move(resized))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            resized();
        // False leaves the resize event to the widget itself. Qt has already set the new size when
        // it sends the event, so the callback can read it from the widget.
        return false;
    }

private:
    std::function<void()> resized;
};

} // namespace

namespace {

constexpr int kMenuDelayMs = 200;
constexpr int kReloadDelayMs = 250;

// Keeps the line-count label in its corner of the overlay panel.
} // namespace

private_PreviewAsc::private_PreviewAsc(PreviewAscii* o) : owner(o)
{
    listenerActiveLayer += [this](int id) { owner->listenerActiveLayer.fire(id); };
}

private_PreviewAsc::~private_PreviewAsc()
{
    // The watcher and the change timer are children of the panel and go with it, so a pending
    // reload cannot call into the destroyed object.
    delete topPanel.data();
}

void private_PreviewAsc::ini()
{
    if (topPanel) {
        logError("PreviewAscii::Impl::ini - already initialized");
        return;
    }
    auto* top = new XPanel(false);
    top->setName(QStringLiteral("PreviewAsc"));
    top->setMargins(0, 0, 0, 0);
    top->setSpacing(0);
    topPanel = top;

    rulerPanel = top->createPanelVertical(false);
    rulerPanel->setMargins(0, 0, 0, 0);
    rulerPanel->setSpacing(0);
    ruler = rulerPanel->add(new XRuler, true);

    overlay = top->add(new XPanelStacked(true), true);
    textView = overlay->add(new viewText::XTextView, true);

    lineInfo = overlay->add(new XButton(QStringLiteral("000")), false);
    overlay->set_alignment(lineInfo, Qt::Alignment(Qt::AlignRight | Qt::AlignBottom));
    overlay->set_offset(lineInfo, QPoint(-25, -25));
    const QString bg =
        KernelGUI::isOrvStyleDark() ? QColor(Qt::darkGreen).name() : QColor(Qt::green).lighter(150).name();
    lineInfo->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border-radius: 0px; border: none; "
                                           "text-align: left; padding-left: 5px; padding-right: 5px; }"
                                           "QPushButton:pressed { background-color: %1; }")
                                .arg(bg));
    lineInfo->setFocusPolicy(Qt::NoFocus);

    notice = overlay->add(new QLabel, false);
    notice->setObjectName(QStringLiteral("previewNotice"));
    notice->setAlignment(Qt::AlignCenter);
    // the notice never asks for more room than the preview has: its lines are cut to the
    // preview's width, the tool tip holds them whole
    notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Keeps a reason or file name that looks like markup from being drawn as rich text.
    notice->setTextFormat(Qt::PlainText);
    // The overlay owns the follower. Each change of its size cuts the notice to the new width.
    new ResizeFollower(overlay, [this] { fit_notice(); });
    notice->setStyleSheet(QStringLiteral("QLabel { color: #d02020; padding: 8px; }"));
    overlay->set_alignment(notice, Qt::AlignCenter);
    notice->hide();

    // a changed file is reloaded once its writer has paused
    watcher = new QFileSystemWatcher(top);
    changeTimer = new QTimer(top);
    changeTimer->setSingleShot(true);
    changeTimer->setInterval(kReloadDelayMs);
    // start() restarts a running timer, so changes at 0, 100 and 200 ms lead to one reload at 450
    // ms.
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, changeTimer, [this] { changeTimer->start(); });
    QObject::connect(changeTimer, &QTimer::timeout, top, [this] { on_file_changed(); });

    textView->set_standard_selection_behaviour(viewText::XTextView::SELECTION_STANDARD);
    // Line numbers are stored from 0 and shown from 1, so lineNumber 11 reads as 12. Its wrapped
    // rows, with a wrapIndex above 0, stay blank, so each number appears once beside its line.
    ruler->set_row_count_creator([this](int row) -> QVariant {
        viewText::XTextViewModel* m = textView->getTextViewModel();
        if (m == nullptr)
            return QStringLiteral("0");
        const XLineInfo& li = m->lineInfoAt(static_cast<unsigned int>(row));
        if (li.wrapIndex <= 0)
            return format1000(static_cast<long long>(li.lineNumber) + 1);
        return QString();
    });
    ruler->setListView(textView);

    textView->listenerKeyPress += [this](const XOrvKeyEvent& e) { on_key_press(e); };
    textView->listenerMousePress += [this](const XMouseEvent& e) {
        if (e.isLeftButton(true) && e.isControl())
            on_ctrl_left_click(e);
    };
    textView->setFont(XTools::getMonoFont(16));
    textView->set_standard_selection_behaviour(viewText::XTextView::SELECTION_STANDARD);
    // A new model can hold a different number of lines, which affects both the ruler's width and
    // the label.
    textView->listenerModelReset += [this](viewText::XTextView*) {
        ruler->checkWidth();
        updateLineCount();
    };
    textView->listenerFileLoaded += [this](viewText::XTextView*) { ruler->checkWidth(); };
    // The ruler's width depends on the font. The layout is invalidated as well, so that the panel
    // is arranged anew and does not keep sizes worked out for the old font.
    textView->listenerFontChanged += [this] {
        ruler->checkWidth();
        rulerPanel->updateGeometry();
        if (rulerPanel->layout())
            rulerPanel->layout()->invalidate();
    };
    textView->listenerContextMenu = [this] { on_context_menu(); };
    // Comes last because it needs the label and the overlay. It moves the label from the bottom
    // corner chosen above to the top one.
    set_line_info_pos(PreviewAscii::LINE_INFO_TOP_RIGHT);
}

void private_PreviewAsc::placeLabel()
{
    if (!lineInfo || !overlay)
        return;
    const bool bottom = lineInfoPos == PreviewAscii::LINE_INFO_BOTTOM_RIGHT;
    overlay->set_alignment(lineInfo, bottom ? Qt::Alignment(Qt::AlignRight | Qt::AlignBottom)
                                            : Qt::Alignment(Qt::AlignRight | Qt::AlignTop));
    overlay->set_offset(lineInfo, bottom ? QPoint(-25, -25) : QPoint(-25, 5));
    // The label shares its space with the text view, so it has to be lifted above it to stay
    // visible.
    lineInfo->raise();
}

void private_PreviewAsc::set_line_info_pos(PreviewAscii::LINE_INFO_POS pos)
{
    lineInfoPos = pos;
    if (!lineInfo)
        return;
    switch (pos) {
    case PreviewAscii::LINE_INFO_TOP_RIGHT:
        lineInfo->show();
        placeLabel();
        break;
    case PreviewAscii::LINE_INFO_BOTTOM_RIGHT:
        logDebug("private_PreviewAsc::set_line_info_pos_bottomRight");
        lineInfo->show();
        placeLabel();
        break;
    case PreviewAscii::LINE_INFO_HIDDEN:
        lineInfo->hide();
        break;
    }
}

void private_PreviewAsc::updateLineCount()
{
    if (!lineInfo || !textView)
        return;
    lineInfo->setText(format1000(textView->count_real_lines()));
    placeLabel();
}

bool private_PreviewAsc::open_file(const QString& p)
{
    // Set before the load, so that after a failure refresh and the file watcher still know which
    // file to try.
    path = p;
    // Watching starts before the load, so a change made while the file is being read is noticed
    // too.
    watch(p);
    if (!textView || !textView->loadFile(p, autoWrap)) {
        logError("PreviewAscii::Impl::open_file, problems loading <<<$>>>", p);
        show_cannot_open(p);
        return false;
    }
    set_notice(QString());
    // The call below may run when the preview is already gone. The guarded pointer turns null when
    // the label is deleted, and the destructor deletes the panel that holds it, so the test on
    // label also protects the use of this.
    QPointer<XButton> label(lineInfo);
    const QString count = format1000(textView->count_real_lines());
    XTools::run_in_gui_thread(
        [this, label, count] {
            if (label) {
                label->setText(count);
                placeLabel();
            }
        },
        0);
    return true;
}

void private_PreviewAsc::show_cannot_open(const QString& file)
{
    // nothing of the file shown before stays under this file's name
    if (textView)
        textView->close_file();
    // The ruler keeps a row count of its own, so closing the file in the view does not clear the
    // numbers beside it.
    if (ruler) {
        ruler->setRowCount(0);
        ruler->rulerModel().reset_model();
    }
    if (lineInfo)
        lineInfo->setText(QStringLiteral("0"));
    const QString reason = textView ? textView->loadProblem() : QString();
    // The reason and the file go on separate lines. fit_notice shortens each line by itself, so a
    // long path does not cost the reason any room.
    set_notice(xt(QStringLiteral("cannot open")) + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason)
               + QLatin1Char('\n') + file);
}

void private_PreviewAsc::set_notice(const QString& text)
{
    if (!notice)
        return;
    // The whole text is kept because the label may hold a shortened one. fit_notice starts from it
    // each time, so a wider overlay brings the cut characters back. An empty text hides the
    // notice.
    noticeText = text;
    notice->setToolTip(text);
    fit_notice();
    notice->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        notice->raise();
}

void private_PreviewAsc::fit_notice()
{
    if (!notice || !overlay)
        return;
    const QFontMetrics metrics(notice->font());
    // room for the label's padding and a margin either side
    const int room = std::max(metrics.averageCharWidth() * 8, overlay->width() - 40);
    QStringList lines = noticeText.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, room);
    notice->setText(lines.join(QLatin1Char('\n')));
}

// Makes the given file the one watched path, and an empty name ends the watch. Nothing is added
// for a path that is not an existing file.
void private_PreviewAsc::watch(const QString& file)
{
    if (!watcher)
        return;
    const QStringList watched = watcher->files();
    // Already watching just this file, so the watcher is left as it is.
    if (watched.size() == 1 && watched.front() == file)
        return;
    if (!watched.isEmpty())
        watcher->removePaths(watched);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        watcher->addPath(file);
}

void private_PreviewAsc::on_file_changed()
{
    if (!textView || path.isEmpty())
        return;
    const bool shown = textView->filePath() == path;
    // The watcher can report a file whose shown text is still current; then there is nothing to
    // reload.
    if (shown && !textView->isFileChanged())
        return;
    logInfo("PreviewAscii::Impl::on_file_changed, '$' changed on disk", path);
    // a file replaced by a new one leaves the watch: watch the path again
    if (watcher && !watcher->files().isEmpty())
        watcher->removePaths(watcher->files());
    // watch() returns early for a path that is already listed, which is why the list was emptied
    // first.
    watch(path);
    // A file that is already in the view is reloaded; otherwise the path is loaded like a newly
    // opened file, with the autoWrap setting.
    const bool loaded = shown ? textView->reloadFile() : textView->loadFile(path, autoWrap);
    if (!loaded) {
        show_cannot_open(path);
        return;
    }
    set_notice(QString());
    updateLineCount();
}

void private_PreviewAsc::close_preview()
{
    logDebug("PreviewAscii::Impl::close_preview '$'", path);
    set_notice(QString());
    // The empty name removes the watch, so later changes to the closed file no longer start the
    // timer. path itself is kept, which lets refresh open the same file again.
    watch(QString());
    if (!textView)
        return;
    textView->close_file();
    ruler->setRowCount(0);
    ruler->rulerModel().reset_model();
    ruler->repaint();
}

dadi::XRamLayer* private_PreviewAsc::activeLayer()
{
    // the group may have moved its layers since the layer was set: look it up by id
    if (textView && pLayerId >= 0) {
        if (dadi::XRamLayer* l = textView->renderer.layerGroup.find_layer(static_cast<unsigned int>(pLayerId)))
            if (l == pLayer || !pLayer || pLayer->idLayer == static_cast<unsigned int>(pLayerId))
                return pLayer = l;
    }
    return pLayer;
}

void private_PreviewAsc::on_key_press(const XOrvKeyEvent& e)
{
    if (!e.isKeyLeft() && !e.isKeyRight())
        return;
    // Set before the layer is looked up, so left and right are claimed even when there is no layer
    // to move in.
    e.setConsumed(true);
    dadi::XRamLayer* layer = activeLayer();
    if (layer == nullptr)
        return;
    layer->move_active_mark_index(e.isKeyLeft());
    textView->viewport()->repaint();
    const int index = layer->active_mark_index();
    // A negative index means that no mark is active. It must be ruled out before the cast to
    // size_t, which would turn -1 into a huge index.
    if (index >= 0) {
        textView->scrollToRam(layer->arMarkRam[static_cast<size_t>(index)]);
        textView->listenerActiveMark.fire(viewText::XActiveMark(static_cast<int>(layer->idLayer), index));
    }
}

void private_PreviewAsc::on_ctrl_left_click(const XMouseEvent& e)
{
    QChar ch;
    const int pos = textView->ram_pos_from_mouse(e, ch);
    logDebug("WinTextView::on_ctrl_left_click, ramPos:$, ch => '$'", pos, QString(ch));
    // No text position lies under the mouse, so the active mark stays as it is.
    if (pos == -1)
        return;
    auto& group = textView->renderer.layerGroup;
    for (dadi::XRamLayer& layer : group.layers()) {
        // Layers are tried in their stored order, and the first one with a mark at the position
        // takes the click.
        const int index = layer.index_mark_from_position(pos);
        if (index < 0)
            continue;
        logDebug("WinTextView::on_ctrl_left_click, index active:$", index);
        // The flags are cleared in all layers, not just in the one hit, so that a mark in another
        // layer does not stay active. This has to come before set_active_mark_index, or the new
        // mark would be cleared too.
        for (dadi::XRamLayer& other : group.layers())
            for (dadi::XRam& m : other.arMarkRam)
                m.active = false;
        // Pointer and id are set together, so the arrow keys carry on from the clicked mark.
        pLayer = &layer;
        pLayerId = static_cast<int>(layer.idLayer);
        layer.set_active_mark_index(static_cast<unsigned int>(index));
        textView->viewport()->repaint();
        // Fired last, so listeners find the new mark already active.
        listenerActiveLayer.fire(static_cast<int>(layer.idLayer));
        return;
    }
}

XMenu* private_PreviewAsc::createContextMenu()
{
    auto* menu = new XMenu(textView);
    const QString selected = textView->getSelectedText(0);
    viewText::XTextView* view = textView;
    // Wraps an action so that it runs 200 ms after its menu entry is chosen. The view is the
    // timer's context object, so a call still waiting when the view is destroyed is dropped.
    auto later = [view](std::function<void()> fn) {
        return [view, fn] { QTimer::singleShot(kMenuDelayMs, view, fn); };
    };
    if (!selected.isEmpty()) {
        QAction* copy = menu->addAction(xt(QStringLiteral("Copy Selection")));
        // The text is captured when the menu is built, so a selection that changes before the
        // delay is over does not alter what is copied.
        QObject::connect(copy, &QAction::triggered, view, later([selected] { XClipboard::setText(selected); }));
    }
    QAction* all = menu->addAction(xt(QStringLiteral("Copy all")));
    all->setToolTip(QString());
    QObject::connect(all, &QAction::triggered, view, later([view] { view->copyAll(); }));
    menu->addSeparator();
    QAction* wrapAction = menu->addAction(xt(QStringLiteral("Wrap Lines")));
    wrapAction->setCheckable(true);
    wrapAction->setChecked(textView->isWrap());
    // The wrap state is read from the view when the action runs, not from the check mark.
    QObject::connect(wrapAction, &QAction::triggered, view, later([view] {
                         view->setWrap(!view->isWrap());
                         view->reset_model();
                     }));
    XMenu* info = menu->createSubMenu(xt(QStringLiteral("Line Info")));
    const std::pair<const char*, PreviewAscii::LINE_INFO_POS> positions[] = {
        {"Top Right", PreviewAscii::LINE_INFO_TOP_RIGHT},
        {"Bottom Right", PreviewAscii::LINE_INFO_BOTTOM_RIGHT},
        {"Off", PreviewAscii::LINE_INFO_HIDDEN}};
    for (const auto& p : positions) {
        QAction* a = info->addAction(xt(QString::fromLatin1(p.first)));
        // Copied for the lambda, because the table of positions no longer exists when the entry is
        // chosen.
        const PreviewAscii::LINE_INFO_POS pos = p.second;
        QObject::connect(a, &QAction::triggered, view, later([this, pos] { set_line_info_pos(pos); }));
    }
    menu->addSeparator();
    // Both hooks run even when nothing is selected, so they must accept an empty string. Their
    // entries come after the built-in ones.
    if (webSearchMenu)
        webSearchMenu(*menu, selected);
    if (extraMenu)
        extraMenu(*menu, selected);
    return menu;
}

void private_PreviewAsc::on_context_menu()
{
    logDebug("private_PreviewAsc::on_context_menu");
    XMenu* menu = createContextMenu();
    // popup() returns at once, so the menu cannot be deleted here. With this attribute Qt deletes
    // it on closing, and menus do not pile up under the text view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

} // namespace orv
