#ifndef ORV_LUMEX_PREVIEW_H
#define ORV_LUMEX_PREVIEW_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/XFileFilter.h>
#include <orv/lumex/lumex_export.h>

#include <QFileInfo>
#include <QFont>
#include <QColor>
#include <QSize>
#include <QString>

#include <functional>
#include <unordered_set>

class QWidget;

namespace orv {

class XMemFile;
class XNode;

// A file preview plug-in: builds its own widget, opens a file or a memory block and shows it.
// A container picks previews by their category bits and their file extensions.
class ORV_LUMEX_EXPORT Preview
{
public:
    enum Category : unsigned int {
        CATEGORY_HEX = 2,
        CATEGORY_TEXT = 4,
        CATEGORY_XML = 8,
        CATEGORY_IMAGE = 16,
        CATEGORY_DIR = 32,
        CATEGORY_USER_DEFINED = 0x10000
    };

    // How opening a file went: shown, failed, or still being read in the background (the
    // preview shows the file, or says why it cannot, when the reading is done).
    enum class OpenResult { Failed, Shown, Pending };

    Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    virtual void set_debug(bool on);
    virtual void from_node(XNode* node);
    virtual void to_node();
    virtual ~Preview();
    virtual QWidget* widget_preview() = 0;
    virtual QSize current_size() const;
    virtual void post_first_time_visibilty_action();
    virtual unsigned int get_category() const = 0;
    virtual void ini() = 0;
    virtual void set_font(const QFont& font);
    virtual QFont get_font() const;
    virtual void set_background_color(QColor color);
    virtual bool can_handle_file(const QFileInfo& info);
    virtual bool open_file(const QFileInfo& info) = 0;
    // open_file with its outcome told apart; a preview that reads nothing in the background
    // answers Shown or Failed as open_file does.
    virtual OpenResult open_file_result(const QFileInfo& info);
    virtual QFileInfo file_info() const = 0;
    virtual bool set_mem_file(const XMemFile& mem);
    virtual QString type() const = 0;
    virtual QString name() const = 0;
    virtual QString author() const = 0;
    virtual QString toString() const = 0;
    virtual void refresh();
    virtual void close_preview();
    virtual void cancel_loading();

    bool is_debug() const { return debug.load(); }
    bool is_hex() const { return (get_category() & CATEGORY_HEX) != 0; }
    bool is_text() const { return (get_category() & CATEGORY_TEXT) != 0; }
    bool is_xml() const { return (get_category() & CATEGORY_XML) != 0; }
    bool is_image() const { return (get_category() & CATEGORY_IMAGE) != 0; }
    bool is_dir() const { return (get_category() & CATEGORY_DIR) != 0; }
    bool is_user_defined() const { return (get_category() & CATEGORY_USER_DEFINED) != 0; }
    // A widget exists and is visible.
    bool is_visible();
    bool is_file(const QFileInfo& info) const;
    std::unordered_set<QString, QHashString> get_file_extensions() const { return extensions; }
    // Every extension followed by ",", in the set's order.
    QString file_extentions_as_string() const;

    static int open_counter();

    XAtomic<bool> debug{false};
    XEventListener<std::function<void(const Preview*)>> listenerDoubleClick;

protected:
    // The text and hex previews count their open files.
    static void increment_open_counter();
    static void decrement_open_counter();

    // Lower-case suffixes without the dot; "*" stands for every file.
    std::unordered_set<QString, QHashString> extensions;

private:
    static XAtomic<int> atomicOpenCounter;
};

} // namespace orv

#endif
