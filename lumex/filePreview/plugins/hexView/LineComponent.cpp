/*
 * Paints the hex view: the lines of a MemMapModel that fit the widget, from the current scroll
 * position on, or a substitute screen when there is no data. Scroll positions are ints, so
 * linesPerStep() sets how many lines one position covers, and getRows(), firstVisibleLine() and
 * posForLine() count with it. paintEvent() fetches the visible bytes in one read, formats them
 * through HexLineFormat and reports a failed read through listenerFaulted. The model is a borrowed
 * pointer, to be replaced with setModel() before the model goes away.
 */
#include <orv/lumex/filePreview/hexViewer/LineComponent.h>

#include <orv/Log.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/filePreview/hexViewer/HexLineFormat.h>
#include <orv/lumex/filePreview/hexViewer/MemMapModel.h>

#include <QCursor>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

namespace orv {
namespace hexViewer {

namespace {

// scroll bars count in int: beyond this many lines one step covers several lines
constexpr quint64 kMaxSteps = quint64(1) << 30;

} // namespace

LineComponent::LineComponent()
{
    setFocusPolicy(Qt::StrongFocus);
    // The highlighted line is picked while painting, so a mouse move has to repaint.
    listenerMouseMove += [this](const XMouseEvent&) { update(); };
}

LineComponent::~LineComponent() = default;

void LineComponent::setModel(MemMapModel* m)
{
    mdl = m;
    update();
}

void LineComponent::setFontSize(int size)
{
    QFont f = font();
    f.setPixelSize(size);
    setFont(f);
    // Rows are the font's pixel size plus 2; a new font alone would leave them at their old
    // height.
    lineHeight = size + 2;
}

quint64 LineComponent::linesPerStep() const
{
    const quint64 lines = mdl ? mdl->size() : 0;
    // Rounded up so that the positions stay within 2^30: one line more than that gives 2 lines per
    // step.
    return lines <= kMaxSteps ? 1 : (lines + kMaxSteps - 1) / kMaxSteps;
}

int LineComponent::getRows() const
{
    if (!mdl || lineHeight <= 0)
        return 0;
    const quint64 step = linesPerStep();
    const quint64 steps = (mdl->size() + step - 1) / step;
    const quint64 visible = quint64(qMax(0, height() / lineHeight)) / step;
    // When not everything fits, the visible part is taken off the range: 100 lines with 10 visible
    // give 100 + 2 - 10 = 92.
    if (steps > visible)
        return int(steps + 2 - visible);
    return int(steps);
}

unsigned LineComponent::getLinesPerClientRect() const
{
    const int h = height() - marginBottom - marginTop;
    const int step = lineHeight + lineSpacing;
    // One more than the whole lines that fit, so that a partly visible last line is painted too.
    return step > 0 ? unsigned(qMax(0, h) / step + 1) : 1u;
}

quint64 LineComponent::firstVisibleLine() const
{
    const int v = qMax(0, getPosV());
    return quint64(v) * linesPerStep();
}

int LineComponent::posForLine(quint64 line) const
{
    return int(line / linesPerStep());
}

bool LineComponent::set_svg_default_image(const QString& path)
{
    auto r = std::make_unique<QSvgRenderer>(path);
    // On a file that cannot be loaded the previous image stays.
    if (!r->isValid()) {
        logError("LineComponent::set_svg_default_image, cannot load <<<$>>>", path);
        return false;
    }
    svg = std::move(r);
    update();
    return true;
}

void LineComponent::setEmptyFileText(const QString& text)
{
    emptyText = text;
    update();
}

void LineComponent::paintEmpty(QPainter& p, const QRect& r)
{
    // The message wins over the image, and the image over the built-in title.
    if (!emptyText.isEmpty()) {
        p.setPen(colors.text);
        QFont f = font();
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(r.adjusted(20, 20, -20, -20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, emptyText);
        return;
    }
    if (svg && svg->isValid()) {
        const QSize target = svg->defaultSize().scaled(r.size() - QSize(40, 40), Qt::KeepAspectRatio);
        svg->render(&p, QRectF(QPointF(20, 20), QSizeF(target)));
        return;
    }
    p.setPen(colors.text);
    QFont f = font();
    f.setPixelSize(28);
    p.setFont(f);
    p.drawText(50, 50, QStringLiteral("HEX View"));
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(50, 90, QStringLiteral("Default Previewer"));
}

void LineComponent::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, colors.background);
    const QColor frame = XTools::isOrvStyleDark() ? QColor(Qt::cyan) : QColor(Qt::lightGray);
    if (!mdl || mdl->isEmpty() || mdl->size() == 0) {
        paintEmpty(p, r);
        p.setPen(frame);
        p.drawRect(r);
        return;
    }
    const quint64 lines = mdl->size();
    // A position left from longer data may lie past the end; first then equals lines and no line
    // is drawn.
    const quint64 first = qMin(firstVisibleLine(), lines);
    const quint64 end = qMin(lines, first + getLinesPerClientRect());
    const QByteArray bytes = mdl->getLines(first, end - first);
    const int digits = HexLineFormat::offsetDigits(lines);
    const int h = qMax(0, getPosH());
    const QPoint mouse = underMouse() ? mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    const QFontMetrics fm(font());
    const int width = r.width() - marginLeft - marginRight;

    // every line has the same columns: measure them once
    const QString offset0 = HexLineFormat::offsetText(first, digits);
    // Offset, 2 blanks, 48 hex characters, 1 blank and 16 ASCII characters, as HexLine::text()
    // lays them out, less the h characters scrolled off to the left. With a 9-character offset the
    // ASCII part starts at column 60.
    const QString cutText = (offset0 + QString(2 + 48 + 1 + 16, QLatin1Char(' '))).left(h);
    const int cut = fm.horizontalAdvance(cutText);
    const int offsetEnd = fm.horizontalAdvance(offset0) - cut;
    const int asciiStart = fm.horizontalAdvance(offset0 + QString(2 + 48 + 1, QLatin1Char(' '))) - cut;

    p.setRenderHint(QPainter::Antialiasing, true);
    for (quint64 i = first; i < end; ++i) {
        const int k = int(i - first);
        const QRect lineRect(marginLeft, marginTop + k * (lineHeight + lineSpacing), width, lineHeight);
        const int at = k * HexLineFormat::bytesPerLine;
        // After a failed read bytes is empty, and the lines show just their offsets.
        const HexLine hl = at < bytes.size()
                               ? HexLineFormat::format(i, bytes.mid(at, HexLineFormat::bytesPerLine), digits)
                               : HexLine{HexLineFormat::offsetText(i, digits), QString(), QString()};
        const QString full = hl.text();
        const QString shown = h >= full.size() ? QString() : full.mid(h);

        p.fillRect(lineRect, colors.lineBackground);
        if (offsetEnd > 0)
            p.fillRect(QRect(lineRect.left(), lineRect.top(), offsetEnd, lineRect.height()), colors.offsetBackground);
        p.fillRect(QRect(lineRect.left() + qMax(0, asciiStart), lineRect.top(),
                         qMax(0, lineRect.right() - qMax(0, asciiStart)), lineRect.height()),
                   colors.asciiBackground);
        p.setPen(colors.text);
        if (lineRect.contains(mouse)) {
            p.setPen(colors.textMouse);
            p.fillRect(lineRect, colors.lineBackgroundMouse);
            textUnderMouse = shown;
        }
        p.drawText(lineRect, Qt::AlignVCenter | Qt::TextSingleLine, shown);
        if (separators) {
            p.setPen(Qt::lightGray);
            p.drawLine(lineRect.bottomLeft(), lineRect.bottomRight());
        }
    }
    p.setPen(frame);
    p.drawRect(r);
    // The handler may change the model and the scroll range, so it runs from the event loop once
    // this paint is over.
    if (mdl->isFaulted())
        QTimer::singleShot(0, this, [this] { listenerFaulted.fire(); });
}

} // namespace hexViewer
} // namespace orv
