/*
 * Shows a tile from its cache file and falls back to the source file when that cannot be used.
 * load() reads the tree and lets from_x_tree decode the stored JPEG; if either step fails,
 * decode_source works from the original. Both routes fill the same image and real size, and
 * m_healed records that the source was needed.
 */
#include <orv/lumex/XThumb_Image_Cached.h>

#include <orv/Log.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>
#include <orv/lumex/XThumb_SVG.h>
#include <orv/lumex/XTools.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace orv {

namespace {

// a cached tile is never larger than this a side (the tiles are at most a few hundred pixels)
constexpr int kMaxCachedSide = 4096;

} // namespace

XThumb_Image_Cached::XThumb_Image_Cached(const QString& path, const QSize& size, const QString& cacheFile)
    : XThumb_Image(path, size), m_cacheFile(cacheFile)
{}

XThumb_Image_Cached::~XThumb_Image_Cached() = default;

// Fails only when the cache file and the source are both unusable.
bool XThumb_Image_Cached::load()
{
    set_atomic_state(STATE_LOADING);
    // The file was there when set_file chose this type but may have gone since, so its absence
    // also leads to the source.
    if (!m_cacheFile.isEmpty() && QFile::exists(m_cacheFile)) {
        XTree tree;
        if (tree.loadFromFile(m_cacheFile, XTypeSupporter::basicTypes()) && from_x_tree(tree)) {
            set_atomic_state(STATE_READY);
            return true;
        }
        // a broken cache file would stay broken until the source changes: drop it, decode the source
        logWarning("XThumb_Image_Cached::load, unreadable cache file '$' removed, decoding '$' again", m_cacheFile,
                   path());
        QFile::remove(m_cacheFile);
    } else {
        logError("XThumb_Image_Cached::load, problems  with '$'", m_cacheFile);
    }
    return decode_source();
}

bool XThumb_Image_Cached::decode_source()
{
    const QString suffix = QFileInfo(path()).suffix().toLower();
    bool ok = false;
    if (suffix == QLatin1String("svg")) {
        // render_file uses a renderer of its own, so this can run in the loading thread.
        const QImage img = XThumb_SVG::render_file(path(), size());
        if (!img.isNull()) {
            m_image = img;
            // The same fixed value XThumbObject::get_real_size gives, since no pixel size is read
            // from a drawing.
            m_sizeReal = QSize(16, 16);
            ok = true;
        }
    } else if (XTools::isQtImage(suffix)) {
        QImage img;
        QSize full;
        if (decode_scaled(path(), size(), img, full)) {
            m_image = img;
            m_sizeReal = full;
            ok = true;
        }
    }
    if (!ok) {
        logWarning("XThumb_Image_Cached::load, problems with '$'", path());
        set_atomic_state(STATE_ERROR);
        return false;
    }
    // Set before READY, so that a thread seeing READY also finds the flag.
    m_healed.store(true);
    set_atomic_state(STATE_READY);
    return true;
}

QSize XThumb_Image_Cached::get_real_size()
{
    return m_sizeReal;
}

QString XThumb_Image_Cached::get_cache_filename()
{
    // read from the cache: nothing to write; decoded after a broken cache file: written anew
    return m_healed.load() ? XThumbObject::get_cache_filename() : QString();
}

bool XThumb_Image_Cached::from_x_tree(const XTree& tree)
{
    // Overwritten even if the picture is rejected below; decode_source then sets it again on
    // success.
    m_sizeReal = tree.get<QSize>(QStringLiteral("sizeReal"), QSize());
    const XByteArray bytes = tree.get_XByteArray(QStringLiteral("jpgBytes"));
    if (!bytes.isEmpty()) {
        QByteArray data(bytes);
        QBuffer buffer(&data);
        if (buffer.open(QIODevice::ReadWrite)) {
            // The format is fixed because tileBytes writes JPEG.
            QImageReader reader(&buffer, "jpg");
            reader.setAutoTransform(true);
            const QSize declared = reader.size();
            // The size comes from the picture's header, so an oversized one is refused before its
            // pixels are decoded: 4096x4096 passes, 4097x10 does not.
            if (declared.isValid() && declared.width() <= kMaxCachedSide && declared.height() <= kMaxCachedSide) {
                QImage img = reader.read();
                if (!img.isNull()) {
                    m_image = img;
                    set_atomic_state(STATE_READY);
                    return true;
                }
            }
        }
    }
    logError("XThumb_Image_Cached::from_x_tree, arX NOT VALID");
    return false;
}

} // namespace orv
