/*
 * Draws the visible messages of the model as a scrollable list. The vertical bar counts rows and
 * the horizontal one counts characters, so painting starts at the row and text column the bars
 * give. One helper object formats and draws a single row, while the view works out which rows fit,
 * moves the bars and repaints on scrolling and mouse movement. Colours and text position are read
 * from the window's configuration at each paint.
 */
#include <orv/lumex/log/RendererModelLogMessages.h>

#include <orv/ErrorHandling.h>
#include <orv/LogLevel.h>
#include <orv/LogMessage.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/lumex/log/Config_XLogWindow.h>
#include <orv/lumex/log/ModelLogMessageGui.h>
#include <orv/lumex/log/XLogWindow.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextStream>
#include <QWheelEvent>

#include <algorithm>

namespace orv {

// ---- one row ----

RendererLine::RendererLine(ModelLogMessageGui* m, XLogWindow* w) : model(m), window(w) {}

RendererLine::~RendererLine() = default;

void RendererLine::writeLinePrefix(QTextStream& stream, const LogMessage* msg, const char* format,
                                   unsigned int fraction)
{
    const OrvTime time = msg->getTimeStamp();
    // Number 42 is written as [000042]. The main thread shows as 000000, other threads by their
    // zero-filled id.
    stream << '[' << QString::asprintf("%06u", msg->getNumber()) << "] " << '['
           << QString::fromLatin1(logLevelToString(msg->getLogLevel())) << "] " << '['
           << time.getTheTimeString(format, static_cast<OrvTime::FORMAT_SECOND>(fraction)) << "] " << '['
           << (msg->isMainThread() ? QStringLiteral("000000") : formatFillZero(6, msg->getThreadID())) << "] ";
}

QString RendererLine::rowText(const LogMessage* msg, const char* format, unsigned int fraction, int column)
{
    QString out;
    QTextStream stream(&out);
    writeLinePrefix(stream, msg, format, fraction);
    stream.flush();
    out += QString(static_cast<int>(msg->getSpace()), QLatin1Char(' '));
    const QString text = msg->toString();
    // Only the message text scrolls sideways; prefix and indentation stay. With column 6, "error
    // text" shows as "text", and a column past the end leaves nothing.
    out += column > 0 ? text.mid(std::min(column, text.size())) : text;
    return out;
}

void RendererLine::drawLine(QPainter* painter, const QRect&, const QRect& row, const QPoint& mouse, int index,
                            int column)
{
    const LogMessage* msg = model->index(index);
    // Rows are counted before they are drawn, and the model may be cleared in between.
    if (!msg)
        return;
    const Config_XLogWindow& config = window->getConfig();
    QColor text;
    QColor background;
    config.mapLogMessageToColors(msg, text, background);
    // The order sets the priority: hovering replaces the level colours, and selection below
    // replaces both.
    if (row.contains(mouse)) {
        text = config.colors[28];
        background = config.colors[29];
    }
    if (model->isSelected(msg)) {
        text = QColor(Qt::white);
        background = config.colors[27];
    }
    pen.setColor(text);
    painter->setPen(pen);
    painter->fillRect(row, background);
    // This mark for other threads ends 18 pixels into the row and the attachment mark lies inside
    // it, so the text starting at 24 stays clear of both.
    if (!msg->isMainThread())
        painter->fillRect(QRect(row.x() + 1, row.y() + 1, 18, row.height() - 1), config.colors[25]);
    if (msg->hasAttachment())
        painter->fillRect(QRect(row.x() + 3, row.y() + 3, 12, row.height() - 7), Qt::black);
    // Save and restore limit antialiasing to the text.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen);
    // The y value given here is the baseline of the text, not its top edge.
    painter->drawText(QPoint(row.x() + 24, row.y() + config.textOffset),
                      rowText(msg, config.formatTime, config.afterComma, column));
    painter->restore();
    painter->setPen(QPen(QColor(Qt::gray), 0.5, Qt::SolidLine));
    painter->drawLine(row.topLeft(), row.topRight());
}

// ---- the view ----

RendererModelLogMessages::RendererModelLogMessages(ModelLogMessageGui* m, XLogWindow* w)
    : model(m), window(w), rendererLine(new RendererLine(m, w))
{
    setFocusPolicy(Qt::StrongFocus);
    // Delivers move events without a pressed button, which the hover colours depend on.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RendererModelLogMessages::~RendererModelLogMessages()
{
    // Only the row renderer is owned; model and window are borrowed and must outlive the view.
    delete rendererLine;
}

void RendererModelLogMessages::setScrollBars(QScrollBar* vertical, QScrollBar* horizontal)
{
    vbar = vertical;
    hbar = horizontal;
    auto repaint = [this](int) { update(); };
    QObject::connect(vbar, &QScrollBar::valueChanged, this, repaint);
    QObject::connect(hbar, &QScrollBar::valueChanged, this, repaint);
}

int RendererModelLogMessages::getRows() const
{
    return model->countVisible();
}

int RendererModelLogMessages::getLinesPerClientRect() const
{
    const int step = std::max(1, rendererLine->lineHeight + rendererLine->lineGap);
    // The extra line covers a row that is cut off at the bottom: 400 usable pixels at 18 per row
    // give 22 + 1 = 23.
    return (height() - rendererLine->marginBottom - rendererLine->marginTop) / step + 1;
}

int RendererModelLogMessages::getRowAt(const QPoint& p) const
{
    const int step = std::max(1, rendererLine->lineHeight);
    const int first = vbar ? vbar->value() : 0;
    return first + (p.y() - rendererLine->marginTop - 10) / step;
}

void RendererModelLogMessages::updateScrollDimension()
{
    if (!vbar || !hbar)
        return;
    const int lines = getLinesPerClientRect();
    // The last row can be scrolled up to the top. The lower bound of 0 keeps the range valid for
    // an empty model.
    vbar->setRange(0, std::max(0, getRows() - 1));
    // One line less than fits, so that paging keeps a row of context.
    vbar->setPageStep(std::max(1, lines - 1));
    hbar->setRange(0, getColumns() - 1);
    hbar->setPageStep(10);
}

void RendererModelLogMessages::scrollToEnd()
{
    if (!vbar || !hbar) {
        update();
        return;
    }
    // The range has to grow first, since setValue limits the value to the current range.
    updateScrollDimension();
    // With 100 rows and 23 lines this gives 99 - 23 + 2 = 78, so rows 78 to 99 fill the 22 full
    // lines. With 5 rows the result is negative and becomes 0.
    const int value = std::clamp(vbar->maximum() - getLinesPerClientRect() + 2, 0, std::max(0, vbar->maximum()));
    vbar->setValue(value);
    update();
}

void RendererModelLogMessages::scrollRelative(int lines)
{
    // The scroll bar itself stops at its ends, so no check is needed here.
    if (vbar)
        vbar->setValue(vbar->value() + lines);
}

void RendererModelLogMessages::fromConfig(const Config_XLogWindow& config)
{
    rendererLine->lineHeight = config.lineHeight;
    // An empty family keeps the current font, and then the configured font height has no effect
    // either.
    if (!config.fontFamily.isEmpty()) {
        QFont font(config.fontFamily, config.fontHeight, -1, false);
        // a family the system lacks falls back to a fixed-pitch face
        font.setStyleHint(QFont::TypeWriter);
        setFont(font);
    }
    update();
}

void RendererModelLogMessages::paintEvent(QPaintEvent* event)
{
    if (!rendererLine)
        ORV_FATAL_NULL(QStringLiteral("rendererLine == NULL"));
    QPainter painter(this);
    const QRect r(event->rect().x(), event->rect().y(), width() - 1, height() - 1);
    // Done before the clip is set, so that the margins are filled too.
    painter.fillRect(rect(), window->getConfig().colors[31]);
    const RendererLine& line = *rendererLine;
    painter.setClipRect(QRect(line.marginLeft, line.marginTop, r.width() - line.marginRight - line.marginLeft + 1,
                              r.height() - line.marginBottom - line.marginTop));
    const int rows = getRows();
    const int lines = getLinesPerClientRect();
    const int first = std::max(0, vbar ? vbar->value() : 0);
    // The end is exclusive and stops at the last message when the view has room to spare.
    const int end = std::min(rows, first + lines);
    const int column = hbar ? hbar->value() : 0;
    // A point outside the widget, so that no row counts as hovered when the mouse is elsewhere.
    const QPoint mouse = underMouse() ? mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    firstVisibleRow.store(first);
    // For an empty model this stores -1, which is below the first row and marks an empty range.
    lastVisibleRow.store(end - 1);
    int y = line.marginTop;
    for (int i = first; i < end; ++i) {
        rendererLine->drawLine(
            &painter, r, QRect(line.marginLeft, y, r.width() - line.marginRight - line.marginLeft, line.lineHeight),
            mouse, i, column);
        y += line.lineHeight + line.lineGap;
    }
}

void RendererModelLogMessages::mouseMoveEvent(QMouseEvent* event)
{
    update();
    QWidget::mouseMoveEvent(event);
}

void RendererModelLogMessages::leaveEvent(QEvent* event)
{
    // Removes the hover colours from the row that the mouse was on.
    update();
    QWidget::leaveEvent(event);
}

void RendererModelLogMessages::wheelEvent(QWheelEvent* event)
{
    // Each wheel event moves by one row, however large its delta is; turning up leads to earlier
    // rows.
    scrollRelative(event->angleDelta().y() >= 0 ? -1 : 1);
    event->accept();
}

} // namespace orv
