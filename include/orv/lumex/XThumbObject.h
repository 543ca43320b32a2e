#ifndef ORV_LUMEX_XTHUMBOBJECT_H
#define ORV_LUMEX_XTHUMBOBJECT_H

#include <orv/lumex/lumex_export.h>

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>

namespace orv {

class XPainter;

// What a thumbnail tile shows for one file. The base shows the shared file symbol; subclasses load
// a picture on a worker thread. The state is atomic: painting in the GUI thread reads it to decide
// whether the object's picture may be drawn, and the picture is written before the state becomes ready.
class ORV_LUMEX_EXPORT XThumbObject
{
public:
    enum STATE : int { STATE_INI = 1, STATE_LOADING = 2, STATE_READY = 3, STATE_ERROR = 4 };

    XThumbObject(const QString& path, const QSize& size);
    virtual ~XThumbObject();

    XThumbObject(const XThumbObject&) = delete;
    XThumbObject& operator=(const XThumbObject&) = delete;

    virtual void reset();
    virtual bool load();
    virtual void draw(XPainter& painter, QRect rect);
    virtual QSize get_real_size();
    // the name of this object's cache file (no folder); empty when the path is no file on disk
    virtual QString get_cache_filename();
    virtual bool isCacheObject() const;
    virtual bool can_be_cached() const;

    QString path() const { return m_path; }
    QSize size() const { return m_size; }
    QMargins getMargins() const { return m_margins; }
    void setMargins(const QMargins& margins) { m_margins = margins; }
    bool is_directory() const;

    STATE state() const { return STATE(m_state.load(std::memory_order_acquire)); }
    void set_atomic_state(STATE s) { m_state.store(int(s), std::memory_order_release); }
    bool is_ini() const { return state() == STATE_INI; }
    bool is_loading() const { return state() == STATE_LOADING; }
    bool is_ready() const { return state() == STATE_READY; }
    bool is_error() const { return state() == STATE_ERROR; }
    // moves the state from initial to loading; false when another caller was first
    bool claim();

    // the cache file name of a file shown at a width (empty for anything but a file on disk)
    static QString cache_name_of(const QString& path, unsigned int width);

protected:
    // the shared file symbol, rendered under its own lock (callable from any thread)
    static void draw_file_symbol(XPainter& painter, const QRectF& rect);

private:
    QString m_path;
    QSize m_size;
    QMargins m_margins;
    std::atomic<int> m_state{STATE_INI};
};

} // namespace orv

#endif
