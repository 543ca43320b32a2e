/*
 * Turns a folder or a given list of entries into tiles, a page at a time. set_dir() and
 * set_dirs_and_files() both end in showEntries(), which keeps a function that yields an entry by
 * its index and makes the first page; the scroll bar's signals then ask for further pages. The
 * shared counter is raised by a new folder, a new list, a cancel and the destructor, and a listing
 * from a worker is used only if its number is still the current one.
 */
#include "dir/PanelThumbs.h"

#include "dir/FolderListing.h"
#include "dir/PanThumb.h"

#include <orv/Log.h>
#include <orv/XDirInfo.h>
#include <orv/lumex/XElidedLabel.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/XScrollArea.h>
#include <orv/lumex/XVScrollPanel.h>

#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

namespace troskar {

namespace {

// One opener for all panels, empty until set; tiles look it up at the click, so those made earlier
// use an opener set later.
PanelThumbs::ContextMenuOpener& contextMenuOpener()
{
    static PanelThumbs::ContextMenuOpener opener;
    return opener;
}

// a folder with more entries than this is listed on a worker
constexpr int MOST_THUMB_ENTRIES_LISTED_AT_ONCE = 5000;

// the direct entries with the hidden ones, folders first, by name
FolderListing::Options thumbListing()
{
    FolderListing::Options options;
    options.hidden = true;
    options.key = FolderListing::BY_NAME;
    options.ascending = true;
    options.ignoreCase = false;
    return options;
}

} // namespace

PanelThumbs::PanelThumbs() : orv::XPanel(true)
{
    scroll = new orv::XVScrollPanel(nullptr);
    scroll->setBetweenEvents(500);
    scroll->set_no_frame_scroll_area();
    add(scroll, true);
    tiles = scroll->panelChildren();
    tiles->set_flow_layout();
    QScrollBar* bar = scroll->scrollArea()->verticalScrollBar();
    // The range changes without a scroll when tiles are added or the panel is resized, so a first
    // page that does not fill the view still draws the next one.
    connect(bar, &QScrollBar::valueChanged, this, [this] { addPageWhenNearTheEnd(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { addPageWhenNearTheEnd(); });
}

PanelThumbs::~PanelThumbs()
{
    ++*shown;
}

void PanelThumbs::setContextMenuOpener(ContextMenuOpener opener)
{
    contextMenuOpener() = std::move(opener);
}

void PanelThumbs::set_dir(QWidget* window, const QString& path, int size)
{
    const unsigned long long mine = ++*shown;
    if (!FolderListing::holdsMoreThan(path, MOST_THUMB_ENTRIES_LISTED_AT_ONCE)) {
        std::shared_ptr<const FolderListing> listed = FolderListing::list(path, thumbListing());
        showEntries(
            window, listed->count(), [listed](int i) { return listed->fileInfo(i); }, size);
        return;
    }
    // the tiles of the folder shown before go now, the new ones come with the listing
    showEntries(window, 0, nullptr, size);
    // the window holds the panel: it lives while the panel does
    QPointer<PanelThumbs> guard(this);
    // The worker's own share keeps the counter alive after the panel is gone.
    std::shared_ptr<const std::atomic<unsigned long long>> current = shown;
    QThreadPool::globalInstance()->start([guard, window, current, path, size, mine] {
        std::shared_ptr<const FolderListing> listed = FolderListing::list(path, thumbListing(), current.get(), mine);
        if (current->load() != mine)
            return;
        orv::XTools::run_in_gui_thread(
            [guard, window, listed, size, mine] {
                // The panel may go or show another folder before this call runs, so both are
                // tested again in the GUI thread.
                if (!guard || *guard->shown != mine)
                    return;
                guard->showEntries(
                    window, listed->count(), [listed](int i) { return listed->fileInfo(i); }, size);
                // set_dir() has long returned, so the event that reports the visible tiles is
                // fired here.
                guard->trigger_thumbs_appear_event();
            },
            0);
    });
}

void PanelThumbs::cancelListing()
{
    ++*shown;
}

void PanelThumbs::set_dirs_and_files(QWidget* window, const std::vector<QFileInfo>& entries, int size)
{
    ++*shown;
    // A copy, because later pages read entries when the caller's vector may be gone.
    auto list = std::make_shared<const std::vector<QFileInfo>>(entries);
    showEntries(
        window, static_cast<int>(list->size()), [list](int i) { return list->at(static_cast<size_t>(i)); }, size);
}

void PanelThumbs::showEntries(QWidget* window, int count, std::function<QFileInfo(int)> entryAt, int size)
{
    tiles->removeAll(true);
    orv::logDebug("PanelThumbs::set_dirs_and_files, ar:$, width/thumb:$", count, size);
    owner = window;
    entry = std::move(entryAt);
    total = count;
    made = 0;
    tileSize = size;
    addPage();
}

void PanelThumbs::addPageWhenNearTheEnd()
{
    if (made >= total || pageAsked)
        return;
    // With a maximum of 3000 and a page step of 600, the next page is asked for from value 2400
    // on.
    const QScrollBar* bar = scroll->scrollArea()->verticalScrollBar();
    // the view is within a page of its height of the last tile made
    if (bar->value() < bar->maximum() - bar->pageStep())
        return;
    // Adding tiles changes the range and would lead back here, so the page is made from the event
    // loop, with one request pending at a time.
    pageAsked = true;
    QTimer::singleShot(0, this, [this] {
        pageAsked = false;
        // Another folder may have been shown since the request, with its first page holding
        // everything.
        if (made >= total)
            return;
        addPage();
        trigger_thumbs_appear_event();
    });
}

void PanelThumbs::addPage()
{
    // 450 entries make pages that end at 200, 400 and 450.
    const int end = std::min(total, made + TILES_PER_PAGE);
    QWidget* window = owner;
    for (; made < end; ++made) {
        const QFileInfo fi = entry(made);
        auto* tile = new PanThumb();
        tiles->add(tile, false);
        tile->set(fi, QSize(tileSize, tileSize));
        QPointer<PanThumb> guard(tile);
        tile->thumb()->listenerLoaded = [guard]() {
            if (!guard)
                return;
            guard->thumb()->update();
            if (!guard->is_directory() && guard->label()) {
                const QSize real = guard->thumb()->get_real_size();
                // The name is filled in last: a %1 in it would otherwise be taken for a place
                // marker by the next arg().
                guard->label()->setText(
                    QStringLiteral("%1x%2\n%3").arg(real.width()).arg(real.height()).arg(guard->file().fileName()));
            }
        };
        if (window) {
            tile->glass()->listenerMousePressRight = [window, fi](const orv::XMouseEvent&) {
                orv::logDebug("PanelThumbs::set_dirs_and_files - context, ......");
                if (contextMenuOpener())
                    contextMenuOpener()(window, fi);
            };
        } else {
            orv::logDebug("NO WINDOW");
        }
    }
}

void PanelThumbs::trigger_thumbs_appear_event()
{
    orv::logDebug("PanelThumbs::trigger_thumbs_appear_event");
    QPointer<orv::XVScrollPanel> area(scroll);
    orv::XTools::run_in_gui_thread(
        [area]() {
            if (area)
                area->scrollArea()->listenerScroll.fire();
        },
        100);
}

// Holds the tiles made so far, so it can be shorter than entryCount().
std::vector<PanThumb*> PanelThumbs::thumbs() const
{
    std::vector<PanThumb*> out;
    for (int i = 0; i < tiles->countChildren(); i++) {
        if (auto* t = dynamic_cast<PanThumb*>(tiles->widgetAt(i)))
            out.push_back(t);
    }
    return out;
}

} // namespace troskar
