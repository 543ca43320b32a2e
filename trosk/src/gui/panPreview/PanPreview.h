#ifndef TROSKAR_PANPREVIEW_H
#define TROSKAR_PANPREVIEW_H

#include <orv/lumex/XPanel.h>

#include <QFont>
#include <QString>

namespace orv {
class Preview;
}

namespace troskar {

// A tab panel of the detail window: owns one file preview and gives the window one set of
// operations on it (reach the preview, build, catch-all test, Return key, zoom).
class PanPreview : public orv::XPanel
{
public:
    // zooming out stops at this font size (pixels or points)
    static constexpr int MIN_FONT_SIZE = 6;

    PanPreview();
    ~PanPreview() override;

    QString type_as_string() override;

    virtual orv::Preview& preview() = 0;
    // builds the panel's content; called once after construction
    virtual void ini() = 0;
    // the panel that takes any file; the window does not choose it by extension
    virtual bool is_fallback() const;
    // the Return key of the window
    virtual void on_return();
    // bigger (true) or smaller (false) display
    virtual void on_zoom(bool zoomIn);

protected:
    // the shared body of the simple panels: the preview's widget fills the panel
    void iniSimple();
    // the font one step bigger or smaller; never below MIN_FONT_SIZE (pixels or points)
    static QFont zoomedFont(const QFont& font, bool zoomIn);
};

} // namespace troskar

#endif
