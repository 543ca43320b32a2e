#include <orv/lumex/XElidedLabel.h>

#include <orv/ThreadTools.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace orv {

namespace {

// One line from the cursor on: characters while the line with an "X" more still fits the width;
// a line feed ends the line and stays in it.
QString nextLine(const QString& text, int& cursor, const QFontMetrics& fm, int width)
{
    QString line;
    while (cursor < text.size()) {
        if (fm.horizontalAdvance(line + QLatin1Char('X')) > width)
            break;
        const QChar c = text.at(cursor++);
        line += c;
        if (c == QLatin1Char('\n'))
            break;
    }
    return line;
}

} // namespace

XElidedLabel::XElidedLabel() : QFrame(nullptr), XEventPropagation<XElidedLabel>(this)
{
    // bound to itself, so getString answers the text shown
    pWidget = this;
    textOption.setWrapMode(QTextOption::WrapAnywhere);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
}

XElidedLabel::~XElidedLabel() = default;

void XElidedLabel::setText(const QString& text)
{
    strText = text;
    update();
}

void XElidedLabel::set_string(const QString& text)
{
    QPointer<XElidedLabel> guard(this);
    qt::run_in_Gui_Thread(
        [guard, copy = QString(text)]() {
            if (guard)
                guard->setText(copy);
        },
        0);
}

bool XElidedLabel::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QFrame::event(e);
}

void XElidedLabel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter painter(this);
    const QFontMetrics fm = painter.fontMetrics();
    const int w = width();
    const int lineSpacing = fm.lineSpacing();
    int cursor = 0;
    int k = 1;
    for (QString line = nextLine(strText, cursor, fm, w); !line.isEmpty(); line = nextLine(strText, cursor, fm, w))
        painter.drawText(QPoint(0, k++ * lineSpacing), line);
}

} // namespace orv
