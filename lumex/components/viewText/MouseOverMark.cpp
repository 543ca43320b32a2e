/*
 * Builds the marks for what lies under the mouse, from a single character up to a paragraph,
 * giving each a category and a colour that suits the dark or light style. The positions stay at -1
 * until a caller fills them in.
 */
#include <orv/lumex/viewText/MouseOverMark.h>

#include <orv/lumex/KernelGUI.h>

#include <QColor>

namespace orv {
namespace viewText {

namespace {
dadi::XRam invalidMark(int category, const QColor& color)
{
    dadi::XRam m(-1, -1, category, color.rgba());
    return m;
}
} // namespace

MouseOverMark::MouseOverMark()
{
    // The style is read at each construction, so marks made after a style change get the new
    // colours.
    const bool dark = KernelGUI::isOrvStyleDark();
    markChar = invalidMark(dadi::XRam::CATEGORY_CHAR, dark ? QColor(100, 0, 0) : QColor(QStringLiteral("#f1a072")));
    markWord = invalidMark(dadi::XRam::CATEGORY_WORD,
                           dark ? QColor(Qt::green).darker(200) : QColor(QStringLiteral("#83f172")));
    markLine = invalidMark(dadi::XRam::CATEGORY_LINE, QColor(Qt::cyan));
    markSentence =
        invalidMark(dadi::XRam::CATEGORY_SENTENCE, dark ? QColor(Qt::green) : QColor(QStringLiteral("#C1FCB9")));
    markParagraph = invalidMark(dadi::XRam::CATEGORY_PARAGRAPH, dark ? QColor(100, 100, 100) : QColor(200, 200, 200));
}

QString MouseOverMark::toString() const
{
    return QStringLiteral("{ CHAR:%1, WORD:%2, LINE:%3, SENT:%4, PARA:%5 }")
        .arg(markChar.asShortForm(), markWord.asShortForm(), markLine.asShortForm(), markSentence.asShortForm(),
             markParagraph.asShortForm());
}

} // namespace viewText
} // namespace orv
