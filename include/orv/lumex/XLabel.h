#ifndef ORV_LUMEX_XLABEL_H
#define ORV_LUMEX_XLABEL_H

#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QLabel>

#include <functional>

class QIcon;

namespace orv {

// The framework's label with alignment, colour, font and icon helpers.
class ORV_LUMEX_EXPORT XLabel : public QLabel, public XEventPropagation<XLabel>, public StringSetter<XLabel>
{
public:
    explicit XLabel(const QString& text = QString(), const QString& toolTip = QString());
    ~XLabel() override;

    XLabel* set_args(const QString& text, bool growable, bool centred);
    XLabel* set_args(unsigned int width, const QString& text);
    XLabel* setAlignmentCenterHV();
    XLabel* setAlignmentRightV();
    XLabel* setBackground(Qt::GlobalColor color);
    XLabel* setFontBold();
    XLabel* setFontItalic();
    XLabel* setFontSize(int size);
    int fontSize() const;
    XLabel* setSunken();
    void set_pix_map(const QPixmap& pixmap);
    bool setPixMap16x16(const QString& iconPath);
    bool setPixMap16x16_byIcon(const QIcon& icon);
    bool setPixMap(const QString& iconPath, const QSize& size);

    // Shows a plain text on one line, cut with "..." where it does not fit: a long text then
    // never widens the window that holds the label. Qt::ElideNone shows the text as QLabel does.
    XLabel* setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return modeElide; }
    // With Qt::ElideRight the last n characters of the text stay in sight: the text before them is
    // cut where it does not fit. 0 (the default) cuts the text at its end.
    XLabel* setKeptTail(int n);
    // Makes the text shown where the whole text does not fit, from the font's metrics and the room
    // for the text (in pixels): lines parted by '\n', each no wider than the room, as many as its
    // height takes. Empty (the default): the text is cut as above.
    using Fit = std::function<QString(const QFontMetrics&, const QSize&)>;
    XLabel* setFit(Fit fit);
    // the text as it is shown at the label's width
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRect textRect() const;

    Qt::TextElideMode modeElide = Qt::ElideNone;
    int keptTail = 0;
    Fit fitText;
};

} // namespace orv

#endif
