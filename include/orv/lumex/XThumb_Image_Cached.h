#ifndef ORV_LUMEX_XTHUMB_IMAGE_CACHED_H
#define ORV_LUMEX_XTHUMB_IMAGE_CACHED_H

#include <orv/lumex/XThumb_Image.h>

#include <atomic>

namespace orv {

class XTree;

// The tile as stored in the cache folder. A cache file that cannot be read is removed and the
// source is decoded instead; such an object counts as not read from the cache, so it is cached again.
// The cache file's path is given when the object is made: load() runs on worker threads, which read
// no configuration.
class ORV_LUMEX_EXPORT XThumb_Image_Cached : public XThumb_Image
{
public:
    XThumb_Image_Cached(const QString& path, const QSize& size, const QString& cacheFile);
    ~XThumb_Image_Cached() override;

    bool load() override;
    QSize get_real_size() override;
    QString get_cache_filename() override;
    bool isCacheObject() const override { return !m_healed.load(); }

    bool from_x_tree(const XTree& tree);
    bool was_healed() const { return m_healed.load(); }

private:
    bool decode_source();

    const QString m_cacheFile;
    QSize m_sizeReal;
    std::atomic<bool> m_healed{false};
};

} // namespace orv

#endif
