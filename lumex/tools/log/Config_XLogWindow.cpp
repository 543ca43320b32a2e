/*
 * Holds the look of the log window: a colour table, the time format and the row geometry. An
 * object starts with defaults and a light or dark palette, and can then take values from an XNode
 * or write them back under the same keys. For drawing, it turns the flags of a message into a text
 * and a background colour. In the table, the background for text entry k sits at k + 12, so both
 * palettes must keep these pairs in step.
 */
#include <orv/lumex/log/Config_XLogWindow.h>

#include <orv/ErrorHandling.h>
#include <orv/LogMessage.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>

#include <algorithm>
#include <cstring>

namespace orv {

namespace {
const QString kRendererLine = QStringLiteral("RendererLine");
const QString kFormatTime = QStringLiteral("FormatTime");
const char* const kDefaultFormat = "%H:%M:%S";
} // namespace

Config_XLogWindow::Config_XLogWindow()
{
    std::memset(formatTime, 0, sizeof(formatTime));
    std::strcpy(formatTime, kDefaultFormat);
    // The palette is picked once, at construction, so an existing object keeps its colours when
    // the style changes later.
    if (KernelGUI::isOrvStyleDark())
        setup_colors_dark();
    else
        setup_colors_normal();
}

void Config_XLogWindow::setup_colors_normal()
{
    colors[0] = QColor(Qt::yellow);
    // Text colours of the eleven message kinds; their backgrounds are entries 13 to 23.
    for (int i = 1; i <= 11; ++i)
        colors[i] = QColor(Qt::black);
    colors[12] = QColor(Qt::red);
    colors[13] = QColor(Qt::red);
    colors[14] = QColor(Qt::green).lighter(150);
    colors[15] = QColor(Qt::white);
    colors[16] = QColor(Qt::yellow);
    colors[17] = QColor(QStringLiteral("#ffaa00"));
    colors[18] = QColor(QStringLiteral("#FFCCE5"));
    colors[19] = colors[18];
    colors[20] = QColor(Qt::white);
    colors[21] = QColor(QStringLiteral("#66ffff"));
    colors[22] = QColor(QStringLiteral("#66ffff"));
    colors[23] = QColor(QStringLiteral("#CCFFFF"));
    colors[24] = QColor(Qt::black);
    colors[25] = QColor(QStringLiteral("#006600"));
    colors[26] = QColor(Qt::white);
    colors[27] = QColor(Qt::darkBlue);
    colors[28] = QColor(Qt::black);
    colors[29] = QColor(Qt::lightGray);
    colors[31] = QColor(Qt::white);
}

void Config_XLogWindow::setup_colors_dark()
{
    const QColor panel(QStringLiteral("#2d3339"));
    colors[0] = QColor(Qt::yellow);
    for (int i = 1; i <= 11; ++i)
        colors[i] = QColor(Qt::white);
    // Must follow the loop, which has just made this entry white. Its background, entry 17, is the
    // same bright orange as in the normal palette, so the text here is black.
    colors[5] = QColor(Qt::black);
    colors[12] = QColor(Qt::red).darker(200);
    colors[13] = colors[12];
    // These backgrounds equal entry 31, which fills the whole view, so such rows blend into it.
    for (int i : {14, 15, 16, 20, 21, 22})
        colors[i] = panel;
    colors[17] = QColor(QStringLiteral("#ffaa00"));
    colors[18] = QColor(Qt::darkGreen);
    colors[19] = colors[18];
    colors[23] = QColor(QStringLiteral("#003366"));
    colors[24] = QColor(Qt::white);
    colors[25] = QColor(QStringLiteral("#404040"));
    colors[26] = QColor(Qt::black);
    colors[27] = QColor(QStringLiteral("#3399FF"));
    colors[28] = QColor(Qt::yellow);
    colors[29] = QColor(Qt::darkRed);
    colors[31] = panel;
}

bool Config_XLogWindow::setFormatTime(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The size is checked in bytes as well as in characters, since one character can take several
    // bytes in UTF-8. Using >= keeps one byte free for the terminating zero. Rejected text leaves
    // the old format in place.
    if (text.isEmpty() || text.size() > 254 || utf8.size() >= FORMAT_SIZE)
        return false;
    // Zeroing the whole buffer ends the new text properly and removes the tail of a longer old
    // one.
    std::memset(formatTime, 0, sizeof(formatTime));
    std::memcpy(formatTime, utf8.constData(), static_cast<size_t>(utf8.size()));
    return true;
}

Config_XLogWindow Config_XLogWindow::fromXNode(XNode* node)
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("nLogWindow == NULL"));
    Config_XLogWindow config;
    XNode* line = node->getCreateNode(kRendererLine, QString());
    XNode* format = node->getCreateNode(kFormatTime, QString());
    config.fontFamily = line->getString(QStringLiteral("fontFamily"), QString());
    // row geometry from the file is clamped: a zero height would divide by zero
    config.textOffset = static_cast<int>(std::min(line->getUInt(QStringLiteral("textOffset"), 14), 200u));
    // A stored height of 2 becomes 4, and 500 becomes 100.
    config.fontHeight = static_cast<int>(std::clamp(line->getUInt(QStringLiteral("fontHeight"), 11), 4u, 100u));
    config.lineHeight = static_cast<int>(std::clamp(line->getUInt(QStringLiteral("lineHeight"), 18),
                                                    static_cast<unsigned int>(MIN_LINE_HEIGHT),
                                                    static_cast<unsigned int>(MAX_LINE_HEIGHT)));
    // The result can be ignored: if the text is refused, the default format from the constructor
    // stays.
    config.setFormatTime(format->getString(QStringLiteral("format"), QString()));
    const unsigned int fraction = format->getUInt(QStringLiteral("afterComma"), 0);
    // A larger value is skipped, not clamped, so the default stays.
    if (fraction <= 2)
        config.afterComma = fraction;
    return config;
}

void Config_XLogWindow::toXNode(XNode* node) const
{
    if (!node)
        ORV_FATAL_NULL(QStringLiteral("nLogWin == NULL"));
    XNode* line = node->getCreateNode(kRendererLine, QString());
    XNode* format = node->getCreateNode(kFormatTime, QString());
    line->setString(QStringLiteral("fontFamily"), fontFamily);
    line->setUInt(QStringLiteral("textOffset"), static_cast<unsigned int>(textOffset));
    line->setUInt(QStringLiteral("fontHeight"), static_cast<unsigned int>(fontHeight));
    line->setUInt(QStringLiteral("lineHeight"), static_cast<unsigned int>(lineHeight));
    format->setString(QStringLiteral("format"), QString::fromUtf8(formatTime));
    format->setUInt(QStringLiteral("afterComma"), afterComma);
}

void Config_XLogWindow::mapLogMessageToColors(const LogMessage* msg, QColor& text, QColor& background) const
{
    // Black on white is the answer for a null message and for one with no known flag.
    text = QColor(0, 0, 0, 255);
    background = QColor(255, 255, 255, 255);
    if (!msg)
        return;
    if (msg->isFatal()) {
        text = colors[0];
        background = colors[12];
    }
    const struct
    {
        bool on;
        int k;
    } order[] = {{msg->isDebug(), 3},   {msg->isError(), 1},     {msg->isWarning(), 4}, {msg->isInfo(), 2},
                 {msg->isRequest(), 6}, {msg->isResponse(), 7},  {msg->isTest(), 8},    {msg->isCommand(), 5},
                 {msg->isState(), 9},   {msg->isDestruct(), 10}, {msg->isEvent(), 11}};
    // The first flag that is set decides, so the order of the table is a priority. A warning has k
    // = 4 and gets entries 4 and 16, which is black on yellow in the normal palette.
    for (const auto& o : order) {
        if (o.on) {
            text = colors[o.k];
            background = colors[o.k + 12];
            return;
        }
    }
}

} // namespace orv
