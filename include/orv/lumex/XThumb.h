#ifndef ORV_LUMEX_XTHUMB_H
#define ORV_LUMEX_XTHUMB_H

#include <orv/XByteArray.h>
#include <orv/XEventListener.h>
#include <orv/lumex/d2/XWidget2D.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace orv {

class XPainter;
class XThumbObject;
class XTree;

// One thumbnail tile: a fixed-size widget showing a small picture of a file. The picture comes from
// a thumb object chosen by the file (cache file, raster image, SVG, folder or file symbol). work()
// loads it on a worker thread and writes the cache file; listenerLoaded then fires in the GUI thread.
class ORV_LUMEX_EXPORT XThumb : public XWidget2D
{
public:
    XThumb();
    ~XThumb() override;

    // fired in the GUI thread when work() has loaded the current thumb object
    XEventListener<std::function<void()>> listenerLoaded;

    void set_file(const QString& path, const QSize& size);
    void set_file(const QString& path, unsigned int size);

    // loads the thumb object and writes its cache file at once, in the calling thread
    void work();
    // The same work as a task for a worker thread that owns what it uses: it may run after the tile
    // is gone, and then only drops its result. Made in the GUI thread, which also resolves the cache
    // file from the configuration; the task reads no configuration.
    std::function<void()> create_work();

    void load();
    XTree create_x_tree(unsigned int quality);
    XByteArray write_to_bytes(unsigned int quality);
    bool save_as(const QString& path, unsigned int quality);

    QString get_file() const { return m_file; }
    QSize get_size() const;
    QSize get_real_size() const;
    QMargins getMargins() const;
    void setMargins(const QMargins& margins);
    bool is_directory() const;
    bool is_ini() const;
    bool is_loading() const;
    bool is_ready() const;
    bool is_error() const;
    void set_size(const QSize& size);
    QColor background() const { return m_background; }
    void setColorBackground(QColor color) { m_background = color; }
    // the tile takes ownership; a previous object is dropped
    void set_thumb_object(XThumbObject* object);
    XThumbObject* thumb_object() const { return m_object.get(); }
    // shared with the tasks of create_work(), so a loader can see its state after the tile is gone
    std::shared_ptr<XThumbObject> thumb_object_shared() const { return m_object; }
    // the full path of the current object's cache file; empty when it has none
    QString get_cache_file() const;

    QString toString() override { return QStringLiteral("XThumb"); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_file;
    std::shared_ptr<XThumbObject> m_object;
    QColor m_background;
    QSize m_tileSize;
};

} // namespace orv

#endif
