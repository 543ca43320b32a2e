/*
 * Builds the widgets of the hex preview and feeds them with data. open_file() maps a file and
 * set_mem_file() takes a block in memory; both drop the old mapping, point the shared model at the
 * new bytes, recompute the scroll range and go to the top. The view paints from that model, so it
 * must not be left pointing at released memory. Events come back as calls: the wheel zooms or
 * scrolls, a resize updates the range, and a failed read leads to on_faulted(), which cuts the
 * model to the file's present size.
 */
#include "PreviewHex_p.h"

#include <orv/Log.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/filePreview/hexViewer/LineComponent.h>
#include <orv/lumex/panel/XScrollPane.h>

#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace orv {

namespace {

// The top panel: wheel zooms (Control) or scrolls by a line; a double click is reported.
class HexTopPanel : public QWidget
{
public:
    explicit HexTopPanel(private_PreviewHex* d) : d(d) { setObjectName(QStringLiteral("PreviewHex")); }

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        const bool forward = e->angleDelta().y() > 0;
        if (e->modifiers() & Qt::ControlModifier)
            d->zoom(forward);
        else if (d->scrollPane())
            d->scrollPane()->scrollRelative(forward ? -1 : 1);
        // Accepted, so the event does not go on to a parent widget.
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (d->onDoubleClick)
            d->onDoubleClick();
        e->accept();
    }

private:
    private_PreviewHex* d;
};

} // namespace

private_PreviewHex::private_PreviewHex() = default;

private_PreviewHex::~private_PreviewHex()
{
    // the widgets may outlive the preview inside a parent: cut them loose first
    if (view)
        view->setModel(nullptr);
    if (mapper && mapper->isMapped())
        mapper->unMap();
    // Takes the child widgets along; does nothing when a parent has already deleted the panel.
    delete top.data();
}

bool private_PreviewHex::ini()
{
    if (initialized) {
        logError("PreviewHex::Impl::ini - already initialized");
        return false;
    }
    initialized = true;
    top = new HexTopPanel(this);
    auto* lay = new QVBoxLayout(top);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    view = new hexViewer::LineComponent;
    view->setFont(XTools::getMonoFont(szFont));
    // setFont() alone does not set the row height, so it follows the rule of setFontSize() here.
    view->lineHeight = szFont + 2;
    view->setSeparatorLines(separators);
    if (XTools::isOrvStyleDark())
        view->colors = HexViewColors::dark();
    view->listenerFileInfo += [this](const QFileInfo& fi) {
        logDebug("---------------fi:$", fi.absoluteFilePath());
        if (onDrop)
            onDrop(fi.absoluteFilePath());
        else
            open_file(fi.absoluteFilePath());
    };
    view->listenerMousePressRight += [this](const XMouseEvent&) { on_context_menu(); };
    view->listenerFaulted += [this] { on_faulted(); };
    view->listenerSize += [this](const QSize&) { update_scroll(); };

    scroll = new XScrollPane(view);
    scroll->showScrollBarHorizontal(false);
    lay->addWidget(scroll, 1);
    return true;
}

bool private_PreviewHex::open_file(const QString& p)
{
    if (mapper && mapper->isMapped())
        mapper->unMap();
    mapper.reset();
    // Emptied before the checks below, so that each early return leaves a view without data
    // instead of one reading the released mapping.
    mdl.setData(nullptr, 0);
    if (view)
        view->setModel(&mdl);

    const QFileInfo fi(p);
    // The text is set for a file of 0 bytes and cleared otherwise, which lets the view fall back
    // to its image or title.
    if (view)
        view->setEmptyFileText(fi.isFile() && fi.size() == 0 ? xt(QStringLiteral("The file is empty (0 bytes)."))
                                                             : QString());
    if (fi.isDir()) {
        logDebug("PreviewHex::Impl::open_file, directory ! [$]", p);
        update_scroll();
        return false;
    }
    if (fi.exists() && fi.size() == 0) {
        logError("PreviewHex::Impl, file '$' sz == 0", p);
        update_scroll();
        return false;
    }
    // Set before mapping: a file that cannot be read is still named by file_info(), while a
    // directory or an empty file leaves the old path.
    path = p;
    auto m = std::make_unique<XFileMapper>(p);
    if (!m->mapReadOnly()) {
        logError("PreviewHex::Impl, cannot read file '$' ", p);
        update_scroll();
        return false;
    }
    const quint64 size = m->length();
    // Checked again, as the file may have changed since QFileInfo read its size.
    if (size == 0) {
        logError("PreviewHex::Impl, after open, file '$' sz == 0", p);
        update_scroll();
        return false;
    }
    const char* data = m->mem();
    if (!data) {
        logError("PreviewHex::Impl, cannot map file '$' ", p);
        update_scroll();
        return false;
    }
    // Moving the owner does not move the mapping, so data stays valid.
    mapper = std::move(m);
    mdl.setData(data, mapper->length());
    if (view)
        view->setModel(&mdl);
    update_scroll();
    if (scroll)
        scroll->scrollToPos(SCROLL_TOP);
    if (view)
        view->update();
    return true;
}

void private_PreviewHex::close_file()
{
    logDebug("PreviewHex::Impl::close_file");
    if (view)
        view->setEmptyFileText(QString());
    // Without a mapping there may still be a memory block to let go.
    if (!mapper || !mapper->isMapped()) {
        logDebug("PreviewHex::Impl::close_file, already closed");
        if (!mem.isEmpty()) {
            mem = XMemFile();
            mdl.setData(nullptr, 0);
            update_scroll();
        }
        return;
    }
    mapper->unMap();
    mapper.reset();
    mem = XMemFile();
    mdl.setData(mem.mem(), mem.length());
    update_scroll();
    if (view)
        view->update();
}

bool private_PreviewHex::set_mem_file(const XMemFile& block)
{
    if (mapper && mapper->isMapped())
        mapper->unMap();
    mapper.reset();
    mem = block;
    // The pointer comes from the member, not from the argument, whose life may end with the call.
    mdl.setData(mem.mem(), mem.length());
    if (view)
        view->setModel(&mdl);
    update_scroll();
    if (scroll)
        scroll->scrollToPos(SCROLL_TOP);
    return true;
}

// Has to follow a change of data, font size or widget size. The view's line count includes a
// partly shown line, so the page step is one less, but at least 1: a count of 31 gives 30.
void private_PreviewHex::update_scroll()
{
    if (!scroll || !view)
        return;
    scroll->updateScrollDimension();
    // one page is what the view shows
    scroll->set_scroll_page_step_v(qMax(1, int(view->getLinesPerClientRect()) - 1));
    view->update();
}

void private_PreviewHex::on_faulted()
{
    const qint64 now = QFileInfo(path).size();
    logWarning("PreviewHex::Impl, file '$' became shorter while shown: $ bytes", path, now);
    // A deleted file has size 0, which empties the model; if the file is not shorter, just the
    // fault flag is cleared. Of 1000 mapped bytes with 400 left, 25 lines remain at 16 bytes each.
    mdl.shrinkTo(now > 0 ? quint64(now) : 0);
    update_scroll();
}

bool private_PreviewHex::set_font_size(int size)
{
    logDebug("PreviewHex::set_font_size, szFont:$", size);
    if (size < PreviewHex::FONT_SIZE_MIN || size > PreviewHex::FONT_SIZE_MAX) {
        logError("private_PreviewHex::set_font_size, szFont:$", size);
        return false;
    }
    // Before ini() the size is just remembered; ini() then builds the font with it.
    szFont = size;
    if (view) {
        view->setFontSize(size);
        update_scroll();
    }
    return true;
}

void private_PreviewHex::zoom(bool in)
{
    if (in && szFont < 48)
        set_font_size(szFont + 1);
    else if (!in && szFont > PreviewHex::FONT_SIZE_MIN)
        set_font_size(szFont - 1);
}

HexViewColors private_PreviewHex::colors() const
{
    return view ? view->colors : HexViewColors();
}

void private_PreviewHex::set_colors(const HexViewColors& c)
{
    // The colours live in the view, so before ini() this has no effect.
    if (view) {
        view->colors = c;
        view->update();
    }
}

bool private_PreviewHex::set_svg_default_image(const QString& p)
{
    return view && view->set_svg_default_image(p);
}

void private_PreviewHex::scroll_to_end()
{
    if (scroll)
        scroll->scrollToPos(SCROLL_BOTTOM);
}

void private_PreviewHex::on_context_menu()
{
    logDebug("private_PreviewHex::on_context_menu");
    if (!top)
        return;
    auto* menu = new QMenu(top.data());
    // popup() returns at once, so the menu has to delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* ctx = top;
    // The work starts 200 ms after the choice. ctx is the timer's context: if the panel is
    // destroyed in the meantime, the work is dropped. That also covers the captured this, because
    // the destructor deletes the panel.
    auto later = [ctx](std::function<void()> work) { return [ctx, work] { QTimer::singleShot(200, ctx, work); }; };
    menu->addAction(xt(QStringLiteral("Zoom+")), ctx, later([this] { zoom(true); }));
    menu->addAction(xt(QStringLiteral("Zoom-")), ctx, later([this] { zoom(false); }));
    menu->addSeparator();
    menu->addAction(xt(QStringLiteral("Copy Line")), ctx, later([this] { on_copy_line(); }));
    menu->popup(QCursor::pos());
}

void private_PreviewHex::on_copy_line()
{
    // No view gives an empty text, which still replaces the clipboard's content.
    const QString text = view ? view->lineUnderMouse() : QString();
    logDebug("private_PreviewHex::on_copy_line <$>", text);
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->setText(text);
}

} // namespace orv
