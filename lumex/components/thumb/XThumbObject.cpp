/*
 * Holds what the thumb types share: a path, a size, an atomic load state and the file symbol as
 * default picture. claim() takes the state from INI to LOADING, a subclass's load() ends it in
 * READY or ERROR, and reset() returns it to INI for another round. Used directly, it stands for a
 * file shown by symbol alone.
 */
#include <orv/lumex/XThumbObject.h>

#include <orv/lumex/XPainter.h>
#include <orv/lumex/XTools.h>

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSvgRenderer>

namespace orv {

namespace {

// The file symbol shared by every thumb object, loaded once; QSvgRenderer is not reentrant, so
// rendering is serialised.
struct FileSymbol
{
    FileSymbol()
    {
        const QString path = XTools::isOrvStyleDark() ? QStringLiteral(":/res/icons/svg/dark/file.svg")
                                                      : QStringLiteral(":/res/icons/svg/file.svg");
        renderer.load(path);
    }
    QMutex mutex;
    QSvgRenderer renderer;
};

FileSymbol& fileSymbol()
{
    static FileSymbol symbol;
    return symbol;
}

} // namespace

XThumbObject::XThumbObject(const QString& path, const QSize& size) : m_path(path), m_size(size)
{
    // Loads the shared symbol now, before any drawing on a worker needs it.
    fileSymbol();
}

XThumbObject::~XThumbObject() = default;

void XThumbObject::reset()
{
    set_atomic_state(STATE_INI);
}

bool XThumbObject::load()
{
    // Nothing to load, and the state is left alone: whoever uses the base class directly sets
    // READY.
    return true;
}

void XThumbObject::draw(XPainter& painter, QRect rect)
{
    draw_file_symbol(painter, rect);
}

QSize XThumbObject::get_real_size()
{
    return QSize(16, 16);
}

QString XThumbObject::get_cache_filename()
{
    return cache_name_of(m_path, unsigned(qMax(0, m_size.width())));
}

bool XThumbObject::isCacheObject() const
{
    return false;
}

bool XThumbObject::can_be_cached() const
{
    // Subclasses have to opt in; otherwise XThumb gets no cache file name for them.
    return false;
}

bool XThumbObject::is_directory() const
{
    return !m_path.isEmpty() && QFileInfo(m_path).isDir();
}

bool XThumbObject::claim()
{
    int expected = STATE_INI;
    // Test and change are one step: of two threads, one swaps INI for LOADING and gets true, the
    // other finds LOADING and gets false. READY and ERROR are refused too, until reset().
    return m_state.compare_exchange_strong(expected, STATE_LOADING, std::memory_order_acq_rel);
}

QString XThumbObject::cache_name_of(const QString& path, unsigned int width)
{
    // resources and folders have no cache file
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')) || !QFileInfo(path).isFile())
        return QString();
    return XTools::make_cache_fileName(path, width, QStringLiteral(".bin"));
}

void XThumbObject::draw_file_symbol(XPainter& painter, const QRectF& rect)
{
    FileSymbol& symbol = fileSymbol();
    QMutexLocker lock(&symbol.mutex);
    // If the symbol could not be loaded, nothing is drawn and the background stays visible.
    if (symbol.renderer.isValid())
        symbol.renderer.render(&painter, rect);
}

} // namespace orv
