/*
 * Shows one file as a tile of fixed size and can render the same tile to JPEG bytes for a file or
 * the cache. set_file chooses the thumb object, create_work packs its loading and cache writing
 * into a function for a worker thread, and listenerLoaded then fires in the GUI thread. paintEvent
 * can run at any point of this, drawing the default symbol until the object is ready or has
 * failed. The object is held by shared pointer, so running work keeps it alive after the tile has
 * moved to another file or is gone.
 */
#include <orv/lumex/XThumb.h>

#include <orv/Log.h>
#include <orv/ThreadTools.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XThumbObject.h>
#include <orv/lumex/XThumb_Image.h>
#include <orv/lumex/XThumb_Image_Cached.h>
#include <orv/lumex/XThumb_SVG.h>
#include <orv/lumex/XTools.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSvgRenderer>

namespace orv {

namespace {

// The symbol shown while a tile is not loaded yet; rendered under its own lock.
struct DefaultSymbol
{
    DefaultSymbol()
    {
        // The style is read once, at first use; a later change of style does not change this
        // symbol.
        const QString path = XTools::isOrvStyleDark() ? QStringLiteral(":/res/icons/svg/dark/thumb.svg")
                                                      : QStringLiteral(":/res/icons/svg/thumb.svg");
        if (!renderer.load(path))
            logWarning("XThumb::XThumb - Problems loading SVG '$'", path);
    }
    QMutex mutex;
    QSvgRenderer renderer;
};

DefaultSymbol& defaultSymbol()
{
    static DefaultSymbol symbol;
    return symbol;
}

// The tile's picture: background, then the object (ready or failed) or the default symbol.
void paintTile(XPainter& painter, const QRect& rect, XThumbObject* object, const QColor& background, bool missingIsRed)
{
    painter.fillRect(rect, background);
    // Exported tiles mark a missing object in red; the widget passes false and falls through to
    // the default symbol.
    if (object == nullptr && missingIsRed) {
        painter.fillRect(rect, Qt::red);
        return;
    }
    // An object still loading is not drawn, because its loader may be writing the picture at this
    // moment.
    if (object && (object->is_ready() || object->is_error())) {
        object->draw(painter, rect);
        return;
    }
    DefaultSymbol& symbol = defaultSymbol();
    // The widget and exported tiles share this renderer and may use it from different threads.
    QMutexLocker lock(&symbol.mutex);
    if (symbol.renderer.isValid())
        symbol.renderer.render(&painter, QRectF(rect));
    else
        painter.fillRect(rect, Qt::gray);
}

QRect tileRect(const QSize& tile)
{
    // A 100x80 tile gives 99x79, the same rectangle paintEvent uses. qMax keeps an empty tile from
    // giving negative sides.
    return QRect(0, 0, qMax(0, tile.width() - 1), qMax(0, tile.height() - 1));
}

// Draws the object in its present state, so one that is not loaded yet yields the default symbol.
// Any failure gives an empty array.
XByteArray tileBytes(XThumbObject* object, const QSize& tile, const QColor& background, unsigned int quality)
{
    if (!tile.isValid() || tile.isEmpty()) {
        logError("XThumb::write_to_bytes, pm.save ?");
        return XByteArray();
    }
    // a QImage, not a pixmap: this runs on worker threads
    QImage img(tile, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and tileRect ends one pixel short at the right and
    // bottom, so the whole image is filled first.
    img.fill(background);
    {
        // The block ends the painter before the image is saved.
        XPainter painter(&img);
        paintTile(painter, tileRect(tile), object, background, true);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "jpg", int(quality))) {
        logError("XThumb::write_to_bytes, pm.save ?");
        return XByteArray();
    }
    return XByteArray(std::move(bytes));
}

XTree tileTree(XThumbObject* object, const QSize& tile, const QColor& background, unsigned int quality)
{
    XTree tree;
    tree.set(QStringLiteral("size"), object ? object->size() : QSize());
    tree.set(QStringLiteral("sizeReal"), object ? object->get_real_size() : QSize());
    // XThumb_Image_Cached::from_x_tree reads "sizeReal" and "jpgBytes" back, so a change of key or
    // picture format has to be made there too.
    tree.set_XByteArray(QStringLiteral("jpgBytes"), tileBytes(object, tile, background, quality));
    return tree;
}

// The cache file of that name; empty without a cache folder.
QString cacheFilePath(const QString& name)
{
    const QFileInfo info = XTools::get_absolute_cache_file_path(name);
    return info.filePath().isEmpty() ? QString() : info.absoluteFilePath();
}

// The cache file the object's tile is written to; empty when it is not cached (without a cache
// folder the tile is shown uncached). Resolved in the thread that makes the work: the configuration
// names the folder, and worker threads do not read it.
QString cacheFileOf(const XThumbObject& object)
{
    if (!object.can_be_cached())
        return QString();
    // Path and width must be formed as in set_file, or the written file would not be found again.
    // An invalid QSize has width -1, which would turn into 4294967295 as unsigned without the
    // qMax.
    const QString name = XThumbObject::cache_name_of(object.path(), unsigned(qMax(0, object.size().width())));
    return name.isEmpty() ? QString() : cacheFilePath(name);
}

// Loads the object and writes its cache file; false when there was nothing to do.
bool loadAndCache(const std::shared_ptr<XThumbObject>& object, const QSize& tile, const QColor& background,
                  const QString& cacheFile)
{
    // When two works hold the same object, the second stops here, so the object is loaded once and
    // reported once.
    if (!object->claim())
        return false;
    const bool loaded = object->load();
    if (!loaded)
        logError("XThumb::load, err");
    // an object read from its cache file has nothing to write
    if (loaded && !object->isCacheObject() && !cacheFile.isEmpty()) {
        // The tile is drawn according to the object's state, so load() must have set READY by now;
        // otherwise the default symbol would end up in the cache.
        XTree tree = tileTree(object.get(), tile, background, 85);
        if (!tree.saveAsFile(cacheFile, XTypeSupporter::basicTypes()))
            logWarning("XThumb::work, cannot write the cache file '$'", cacheFile);
    }
    // A failed load also counts as done, so the tile is told and can show the error state.
    return true;
}

} // namespace

XThumb::XThumb() : m_background(XTools::isOrvStyleDark() ? QColor(QStringLiteral("#31363b")) : QColor(Qt::white))
{
    // Makes the shared symbol while the widget is being built, so that a worker does not become
    // the first to create it.
    defaultSymbol();
}

XThumb::~XThumb() = default;

void XThumb::set_file(const QString& path, unsigned int size)
{
    set_file(path, QSize(int(size), int(size)));
}

// The first match wins: an existing cache file, then the folder symbol, then SVG, then a picture
// Qt can read, and finally the plain file symbol. Nothing is loaded here.
void XThumb::set_file(const QString& path, const QSize& size)
{
    m_file = path;
    m_object.reset();
    set_size(size);
    const unsigned int width = unsigned(qMax(0, size.width()));
    const QString name = XThumbObject::cache_name_of(path, width);
    const QFileInfo cached = name.isEmpty() ? QFileInfo() : XTools::get_absolute_cache_file_path(name);
    if (cached.exists()) {
        // The object keeps the source path as well, so it can decode the source if the cache file
        // turns out unreadable.
        m_object = std::make_shared<XThumb_Image_Cached>(path, size, cached.absoluteFilePath());
        return;
    }
    const QFileInfo info(path);
    // An empty name is not enough to mean a folder: a resource such as ":/a.svg" has none either
    // but is a file. Folders, missing files and empty paths end up here.
    if (name.isEmpty() && !info.isFile()) {
        const QString symbol = XTools::isOrvStyleDark() ? QStringLiteral(":/res/icons/svg/dark/folder.svg")
                                                        : QStringLiteral(":/res/icons/svg/folder.svg");
        auto svg = std::make_shared<XThumb_SVG>(symbol, size);
        if (size.width() > 0) {
            // A tenth of the width on each side: a 128 pixel tile gets margins of 12.
            const int m = size.width() / 10;
            svg->setMargins(QMargins(m, m, m, m));
        }
        m_object = svg;
        return;
    }
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("svg")) {
        m_object = std::make_shared<XThumb_SVG>(path, size);
    } else if (XTools::isQtImage(suffix)) {
        m_object = std::make_shared<XThumb_Image>(path, size);
    } else {
        m_object = std::make_shared<XThumbObject>(path, size);
        // There is nothing to load, and READY makes the file symbol appear at once and claim()
        // refuse any work.
        m_object->set_atomic_state(XThumbObject::STATE_READY);
    }
}

void XThumb::work()
{
    if (!m_object) {
        logError("XThumb::work, thumbObject == nullptr");
        return;
    }
    // Runs in the calling thread, which waits for the loading and the cache writing.
    create_work()();
}

// Call it in the GUI thread. Everything the work needs is copied here, so the returned function
// does not read this tile's members from a worker.
std::function<void()> XThumb::create_work()
{
    std::shared_ptr<XThumbObject> object = m_object;
    if (!object)
        return []() { logError("XThumb::work, thumbObject == nullptr"); };
    const QSize tile = m_tileSize;
    const QColor background = m_background;
    const QString cacheFile = cacheFileOf(*object);
    // Tested only inside the GUI thread callback, where widgets are destroyed, so the tile cannot
    // vanish between the test and the call.
    QPointer<XThumb> guard(this);
    return [object, tile, background, cacheFile, guard]() {
        if (!loadAndCache(object, tile, background, cacheFile))
            return;
        qt::run_in_Gui_Thread([object, guard]() {
            // a tile that is gone or shows another object by now drops the result
            if (guard && guard->m_object == object)
                guard->listenerLoaded.fire();
        });
    };
}

// Loads in the calling thread without claim(), cache writing or listenerLoaded. Do not call it
// while work for the same object is running, as both would write the same picture.
void XThumb::load()
{
    if (!m_object) {
        logError("XThumb::load, thumbObject == nullptr");
        return;
    }
    if (!m_object->load())
        logError("XThumb::load, err");
}

XTree XThumb::create_x_tree(unsigned int quality)
{
    return tileTree(m_object.get(), m_tileSize, m_background, quality);
}

XByteArray XThumb::write_to_bytes(unsigned int quality)
{
    return tileBytes(m_object.get(), m_tileSize, m_background, quality);
}

bool XThumb::save_as(const QString& path, unsigned int quality)
{
    XByteArray bytes = write_to_bytes(quality);
    // If the tile cannot be rendered, no file is written.
    if (bytes.isEmpty())
        return false;
    return bytes.saveToFile(path, 0);
}

// This is the object's size: set_size changes the tile but leaves the object as it was.
QSize XThumb::get_size() const
{
    return m_object ? m_object->size() : QSize(0, 0);
}

QSize XThumb::get_real_size() const
{
    return m_object ? m_object->get_real_size() : QSize(0, 0);
}

QMargins XThumb::getMargins() const
{
    return m_object ? m_object->getMargins() : QMargins();
}

void XThumb::setMargins(const QMargins& margins)
{
    if (m_object)
        m_object->setMargins(margins);
}

bool XThumb::is_directory() const
{
    return !m_file.isEmpty() && QFileInfo(m_file).isDir();
}

bool XThumb::is_ini() const
{
    return m_object && m_object->is_ini();
}

bool XThumb::is_loading() const
{
    return m_object && m_object->is_loading();
}

bool XThumb::is_ready() const
{
    return m_object && m_object->is_ready();
}

bool XThumb::is_error() const
{
    return m_object && m_object->is_error();
}

void XThumb::set_size(const QSize& size)
{
    m_tileSize = size;
    // Equal minimum and maximum sizes keep layouts from stretching the tile.
    setMinimumSize(size);
    setMaximumSize(size);
}

// Takes ownership, so the object must come from new and have no other owner. Null clears the tile;
// the file path and tile size stay as they were.
void XThumb::set_thumb_object(XThumbObject* object)
{
    m_object.reset(object);
}

// Gives the path whether or not the file exists or the object's type is cached.
QString XThumb::get_cache_file() const
{
    if (!m_object)
        return QString();
    const QString name = XThumbObject::cache_name_of(m_object->path(), unsigned(qMax(0, m_object->size().width())));
    return name.isEmpty() ? QString() : cacheFilePath(name);
}

void XThumb::paintEvent(QPaintEvent*)
{
    XPainter painter(this);
    paintTile(painter, QRect(0, 0, width() - 1, height() - 1), m_object.get(), m_background, false);
}

} // namespace orv
