#ifndef ORV_LUMEX_FILEPREVIEW_HEXVIEWER_LINECOMPONENT_H
#define ORV_LUMEX_FILEPREVIEW_HEXVIEWER_LINECOMPONENT_H

#include <orv/lumex/filePreview/hexViewer/HexViewColors.h>
#include <orv/lumex/panel/BasicScrollChild.h>

#include <QFont>
#include <QString>

#include <functional>
#include <memory>

class QSvgRenderer;

namespace orv {
namespace hexViewer {

class MemMapModel;

// Paints the visible lines of a MemMapModel; scrolled by an XScrollPane. One scroll step is
// one line, or several for models with more lines than a scroll bar can count.
class ORV_LUMEX_EXPORT LineComponent : public BasicScrollChild
{
public:
    LineComponent();
    ~LineComponent() override;

    void setModel(MemMapModel* m);
    MemMapModel* model() const { return mdl; }

    int getRows() const override;
    int getColumns() const override { return 74; }
    unsigned getLinesPerClientRect() const override;

    // lines per scroll step (1 unless the model is huge)
    quint64 linesPerStep() const;
    // the first line shown at the current scroll position
    quint64 firstVisibleLine() const;
    // the scroll position that shows the line first
    int posForLine(quint64 line) const;

    void setFontSize(int size);
    int fontSize() const { return font().pixelSize(); }
    void setSeparatorLines(bool on) { separators = on; }
    HexViewColors colors;
    bool set_svg_default_image(const QString& path);
    // shown instead of the default image while a file without bytes is open; empty for none
    void setEmptyFileText(const QString& text);
    QString emptyFileText() const { return emptyText; }
    // the text of the line under the mouse as last painted
    QString lineUnderMouse() const { return textUnderMouse; }

    // after a paint that found the file shorter than mapped
    XEventListener<std::function<void()>> listenerFaulted;

    int lineHeight = 10;
    int lineSpacing = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void paintEmpty(QPainter& p, const QRect& r);

    MemMapModel* mdl = nullptr;
    bool separators = true;
    QString textUnderMouse;
    QString emptyText;
    std::unique_ptr<QSvgRenderer> svg;
};

} // namespace hexViewer
} // namespace orv

#endif
