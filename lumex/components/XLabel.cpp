/*
 * Shows a text or a pixmap and can shorten the text to the room it has. The elide settings are
 * only stored; at paint time shownText works out the string from the current font and textRect, so
 * text() keeps the full text. With the mode at ElideNone, painting and the minimum size are left
 * to QLabel. The text, style and elide setters return the label so that calls can be chained,
 * while the pixmap loaders return whether they succeeded.
 */
#include <orv/lumex/XLabel.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/XTools.h>

#include <QIcon>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace orv {

XLabel::XLabel(const QString& text, const QString& toolTip) : QLabel(text, nullptr), XEventPropagation<XLabel>(this)
{
    pWidget = this;
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
}

XLabel::~XLabel() = default;

bool XLabel::event(QEvent* e)
{
    // A true answer ends the handling here, and QLabel does not see the event.
    if (propagateEvent(e))
        return true;
    return QLabel::event(e);
}

XLabel* XLabel::setElideMode(Qt::TextElideMode mode)
{
    modeElide = mode;
    // Eliding works on one plain line, so rich text and word wrap are switched off. Going back to
    // ElideNone does not switch them on again.
    if (mode != Qt::ElideNone) {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
    }
    updateGeometry();
    update();
    return this;
}

// Gives the area the text is drawn in. Measuring and painting both use it, so the string is cut to
// the same width it is drawn in. With a contents width of 100, a margin of 2 and a left indent of
// 5, the text gets 100 - 4 - 5 = 91.
QRect XLabel::textRect() const
{
    const int m = margin();
    QRect r = contentsRect().adjusted(m, m, -m, -m);
    // QLabel's indent of a framed label
    const int in =
        indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
    if (alignment() & Qt::AlignLeft)
        r.setLeft(r.left() + in);
    else if (alignment() & Qt::AlignRight)
        r.setRight(r.right() - in);
    return r;
}

XLabel* XLabel::setKeptTail(int n)
{
    // A negative count becomes 0, which turns the kept tail off.
    keptTail = std::max(0, n);
    update();
    return this;
}

XLabel* XLabel::setFit(Fit fit)
{
    fitText = std::move(fit);
    update();
    return this;
}

QString XLabel::shownText() const
{
    if (modeElide == Qt::ElideNone)
        return text();
    const QString all = text();
    const QFontMetrics fm = fontMetrics();
    const int room = textRect().width();
    // A fit function takes the place of eliding, but only for a text that is too wide and only
    // while an elide mode is set.
    if (fitText && fm.horizontalAdvance(all) > room)
        return fitText(fm, textRect().size());
    // Keeps the last characters readable. With 4 kept of "report.txt", a room of 60 and a tail 20
    // wide, "report" is elided to 40 and ".txt" is added back.
    if (modeElide == Qt::ElideRight && keptTail > 0 && keptTail < all.size() && fm.horizontalAdvance(all) > room) {
        const QString tail = all.right(keptTail);
        const int tailWidth = fm.horizontalAdvance(tail);
        // the head is cut to the room the tail leaves; a tail wider than the label is cut itself
        if (tailWidth < room)
            return fm.elidedText(all.left(all.size() - keptTail), Qt::ElideRight, room - tailWidth) + tail;
    }
    // A text that fits comes back unchanged from here.
    return fm.elidedText(all, modeElide, room);
}

QSize XLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    if (modeElide == Qt::ElideNone)
        return full;
    // room for the ellipsis alone, whatever the text: a new text never widens the window
    const int frame = width() - textRect().width();
    // The frame share is what border, margin and indent take from the width: a label 100 wide with
    // a text area of 91 adds 9 to the width of the dots.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("...")) + std::max(0, frame);
    return QSize(least, std::max(full.height(), fontMetrics().height()));
}

void XLabel::paintEvent(QPaintEvent* e)
{
    // A label that holds a pixmap has an empty text, so QLabel paints it even when an elide mode
    // is set.
    if (modeElide == Qt::ElideNone || text().isEmpty()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textRect(), int(align), palette(), isEnabled(), shownText(), foregroundRole());
}

XLabel* XLabel::set_args(const QString& text, bool growable, bool centred)
{
    setText(text);
    if (growable) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (centred)
        setAlignmentCenterHV();
    return this;
}

XLabel* XLabel::set_args(unsigned int width, const QString& text)
{
    setFixedWidth(static_cast<int>(width));
    setText(text);
    return this;
}

XLabel* XLabel::setAlignmentCenterHV()
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return this;
}

XLabel* XLabel::setAlignmentRightV()
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return this;
}

XLabel* XLabel::setBackground(Qt::GlobalColor color)
{
    XTools::setBackgroundColor(this, QColor(color));
    return this;
}

XLabel* XLabel::setFontBold()
{
    // A weight of zero or less is logged and the font stays as it was.
    const int fw = XTools::fontWeight(this);
    if (fw <= 0) {
        logWarning("XLabel::setFontBold, fw:$", fw);
        return this;
    }
    // doubling the weight leaves Qt's range; bold is the weight meant
    XTools::setFontWeight(this, QFont::Bold, false);
    return this;
}

XLabel* XLabel::setFontItalic()
{
    XTools::setFontItalic(this, false);
    return this;
}

XLabel* XLabel::setFontSize(int size)
{
    XTools::setFontSize(this, size, false);
    return this;
}

int XLabel::fontSize() const
{
    return XTools::fontSize(this, 12);
}

XLabel* XLabel::setSunken()
{
    XTools::setSunken(this);
    return this;
}

void XLabel::set_pix_map(const QPixmap& pixmap)
{
    setPixmap(pixmap);
}

bool XLabel::setPixMap16x16(const QString& iconPath)
{
    return setPixMap16x16_byIcon(QIcon(iconPath));
}

bool XLabel::setPixMap16x16_byIcon(const QIcon& icon)
{
    if (icon.isNull()) {
        logWarning("XLabel::setPixMap16x16_byIcon, icon.isNull() !");
        return false;
    }
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
    // An icon built from a path need not be null when its file can't be loaded, so the pixmap is
    // checked too. On failure the label keeps what it showed before.
    if (pixmap.isNull()) {
        logWarning("XLabel::setPixMap16x16_byIcon, pixmap.isNull() !");
        return false;
    }
    setPixmap(pixmap);
    return true;
}

bool XLabel::setPixMap(const QString& iconPath, const QSize& size)
{
    const QIcon icon(iconPath);
    if (icon.isNull()) {
        logError("XLabel::setPixMap, <<<$>>> icon.isNull(), sz:$", iconPath, qt::toString(size));
        return false;
    }
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull()) {
        logError("XLabel::setPixMap, <<<$>>> pixmap.isNull(), sz:$", iconPath, qt::toString(size));
        return false;
    }
    setPixmap(pixmap);
    return true;
}

} // namespace orv
