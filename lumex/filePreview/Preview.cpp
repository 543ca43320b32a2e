/*
 * Supplies neutral defaults for what a concrete preview may leave out, and derives size,
 * visibility and file matching from the widget and the file info that the concrete preview
 * provides. An open counter is shared by all previews.
 */
#include <orv/lumex/Preview.h>

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QWidget>

namespace orv {

XAtomic<int> Preview::atomicOpenCounter{0};

Preview::Preview() = default;

Preview::~Preview()
{
    if (is_debug())
        logDebug("Preview::~Preview");
}

void Preview::set_debug(bool on)
{
    debug.store(on);
    if (on)
        logDebug("$::set_debug, $", type(), on);
}

void Preview::from_node(XNode*) {}

void Preview::to_node() {}

QSize Preview::current_size() const
{
    // widget_preview is not const, hence the cast.
    QWidget* w = const_cast<Preview*>(this)->widget_preview();
    return w ? w->size() : QSize(0, 0);
}

void Preview::post_first_time_visibilty_action() {}

void Preview::set_font(const QFont&) {}

QFont Preview::get_font() const
{
    return XTools::getMonoFont(14);
}

void Preview::set_background_color(QColor)
{
    logDebug("Preview::set_background_color, overwrite me!");
}

bool Preview::can_handle_file(const QFileInfo& info)
{
    // The last suffix is looked up in lower case, so extensions must hold lower-case entries
    // without a dot: "a.tar.GZ" is looked up as "gz".
    return extensions.count(info.suffix().toLower()) != 0;
}

Preview::OpenResult Preview::open_file_result(const QFileInfo& info)
{
    return open_file(info) ? OpenResult::Shown : OpenResult::Failed;
}

bool Preview::set_mem_file(const XMemFile&)
{
    logDebug("Preview::set_mem_file - overwrite me or don't call me !");
    return false;
}

void Preview::refresh() {}

void Preview::close_preview() {}

void Preview::cancel_loading() {}

bool Preview::is_visible()
{
    QWidget* w = widget_preview();
    return w && w->isVisible();
}

bool Preview::is_file(const QFileInfo& info) const
{
    return file_info() == info;
}

QString Preview::file_extentions_as_string() const
{
    QString s;
    for (const QString& ext : extensions)
        s += ext + QLatin1Char(',');
    return s;
}

int Preview::open_counter()
{
    return atomicOpenCounter.load();
}

void Preview::increment_open_counter()
{
    ++atomicOpenCounter;
}

void Preview::decrement_open_counter()
{
    // never below 0, however often a preview is closed
    int current = atomicOpenCounter.load();
    // The exchange succeeds only while the counter still holds the tested value, so two threads
    // that both see 1 cannot take it to -1.
    while (current > 0 && !atomicOpenCounter.compareExchange(current, current - 1)) {}
}

} // namespace orv
