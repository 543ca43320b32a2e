/*
 * Draws a single text on a filled background and derives its preferred size from the text and the
 * insets. Button builds on it by supplying its own fillColor() and reusing describe().
 */
#include <orv/lumex/lwComponents/LWLabel.h>

#include <orv/QtTextForms.h>
#include <orv/XPrint.h>
#include <orv/lumex/XPainter.h>

namespace orv {
namespace LW {

Label::Label()
{
    setInsets(6, 4, 6, 4);
    wBorder = 0;
}

Label::Label(const QString& text) : Label()
{
    txt = text;
}

QString Label::describe(const char* typeName) const
{
    // The name takes precedence over the text; with neither, only the type name is returned,
    // without a size.
    if (hasName())
        return xprintF("$@$, size:$", typeName, getName(), qt::toString(rect.size()));
    if (!txt.isEmpty())
        return xprintF("$ '$', size:$", typeName, txt, qt::toString(rect.size()));
    return QString::fromLatin1(typeName);
}

QString Label::toString() const
{
    return describe("Label");
}

QSize Label::prefSize() const
{
    const QRect r = bounding_rect_text();
    // With the default insets of 6 and 4, a text of 40x12 asks for 52x20.
    return QSize(r.width() + insetLeft + insetRight, r.height() + insetTop + insetBottom);
}

void Label::draw(XPainter& p)
{
    p.save();
    p.setFont(font());
    p.fillRect(rect, fillColor());
    if (wBorder > 0) {
        drawBorder(p);
        p.drawXRect(rect, wBorder, colorBorder, Qt::SolidLine);
    }
    // rect is in the parent's coordinates, so background and border are painted before this shift.
    // Afterwards the insets alone position the text.
    p.translate(rect.topLeft());
    p.setPen(colorText);
    const QRect bounds = bounding_rect_text();
    p.drawText(QRect(insetLeft, insetTop, bounds.width(), bounds.height()), 0, txt);
    p.restore();
}

Label* Label::setArgs(const QString& text, const QColor& textColor, const QColor& background)
{
    txt = text;
    colorText = textColor;
    colorBackground = background;
    return this;
}

Label* Label::setArgs(const QString& text, const QMargins& insets)
{
    txt = text;
    setInsets(insets.left(), insets.top(), insets.right(), insets.bottom());
    return this;
}

} // namespace LW
} // namespace orv
