#ifndef ORV_LUMEX_RENDERERMODELLOGMESSAGES_H
#define ORV_LUMEX_RENDERERMODELLOGMESSAGES_H

#include <orv/lumex/lumex_export.h>

#include <QPen>
#include <QWidget>

#include <atomic>

class QPainter;
class QScrollBar;
class QTextStream;

namespace orv {

class LogMessage;
class ModelLogMessageGui;
class XLogWindow;
struct Config_XLogWindow;

// Paints one row of the log view; also writes the bracketed prefix of a copied line.
class ORV_LUMEX_EXPORT RendererLine
{
public:
    RendererLine(ModelLogMessageGui* model, XLogWindow* window);
    virtual ~RendererLine();

    virtual void drawLine(QPainter* painter, const QRect& view, const QRect& row, const QPoint& mouse, int index,
                          int column);
    static void writeLinePrefix(QTextStream& stream, const LogMessage* msg, const char* format, unsigned int fraction);
    // the row's text: prefix, indent, then the message text from character column on
    static QString rowText(const LogMessage* msg, const char* format, unsigned int fraction, int column);

    ModelLogMessageGui* model;
    XLogWindow* window;
    int lineHeight = 20;
    int lineGap = 0;
    int marginLeft = 10;
    int marginTop = 10;
    int marginRight = 10;
    int marginBottom = 10;
    QPen pen;
};

// The scrolled view of the visible messages; only the rows in view are painted.
class ORV_LUMEX_EXPORT RendererModelLogMessages : public QWidget
{
public:
    RendererModelLogMessages(ModelLogMessageGui* model, XLogWindow* window);
    ~RendererModelLogMessages() override;

    // scroll bars of the enclosing pane
    void setScrollBars(QScrollBar* vertical, QScrollBar* horizontal);
    int getRows() const;
    int getColumns() const { return 1000; }
    int getLinesPerClientRect() const;
    int getRowAt(const QPoint& p) const;
    void updateScrollDimension();
    void scrollToEnd();
    void scrollRelative(int lines);
    void fromConfig(const Config_XLogWindow& config);
    QString toString() const { return QStringLiteral("LogCompo"); }

    ModelLogMessageGui* model;
    XLogWindow* window;
    RendererLine* rendererLine;
    std::atomic<int> firstVisibleRow{-1};
    std::atomic<int> lastVisibleRow{-1};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QScrollBar* vbar = nullptr;
    QScrollBar* hbar = nullptr;
};

} // namespace orv

#endif
