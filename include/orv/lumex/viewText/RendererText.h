#ifndef ORV_LUMEX_VIEWTEXT_RENDERERTEXT_H
#define ORV_LUMEX_VIEWTEXT_RENDERERTEXT_H

#include <orv/XLineInfo.h>
#include <orv/dadi/XRamLayer.h>
#include <orv/dadi/XRamLayerGroup.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QItemDelegate>

#include <memory>

class QAbstractSlider;
class QScrollBar;

namespace orv {

class XListView;

namespace viewText {

class XTextViewModel;
class RendererTextPrivate;

// Paints the rows of a text view: background, the marks of four sets of layers as coloured
// spans behind the characters, then the text. Only the visible part of a row is measured and
// only the marks that overlap a row are looked at.
class ORV_LUMEX_EXPORT RendererText : public QItemDelegate
{
public:
    RendererText();
    ~RendererText() override;

    void setListView(XListView* view);
    void setStringListModel(XTextViewModel* m);
    XTextViewModel* stringListModel() const { return model; }
    unsigned int longestLine() const;
    void setChinese(bool on) { flagChinese = on; }
    bool isChinese() const { return flagChinese; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void draw_row(QPainter* painter, int row, const QRect& rect, bool mouseOverRow) const;
    void showInfo(unsigned int indent) const;
    // Drops the lookup tables of large layers; call after changing mark ranges in place.
    void invalidateMarkIndex();

    QScrollBar* scrollBarVert = nullptr;
    QAbstractSlider* scrollBarHorz = nullptr;
    XListView* listView = nullptr;
    XTextViewModel* model = nullptr;
    bool flagChinese = false;
    QColor colorBackground;
    QColor colorText;
    QColor colorLineMark;
    int rowMouseOver = -1;
    dadi::XRamLayer layerMouseOver;
    dadi::XRamLayer layerSelection;
    dadi::XRamLayer layerMisc;
    dadi::XRamLayerGroup layerGroup;

protected:
    void drawDecoration(QPainter*, const QStyleOptionViewItem&, const QRect&, const QPixmap&) const override {}
    void draw_row_layers(QPainter* painter, const QRect& rect, const QString& text, const XLineInfo& info, int scroll,
                         const dadi::XRamLayer& layer) const;

private:
    std::unique_ptr<RendererTextPrivate> d;
};

} // namespace viewText
} // namespace orv

#endif
