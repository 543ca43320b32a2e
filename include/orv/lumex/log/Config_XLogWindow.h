#ifndef ORV_LUMEX_CONFIG_XLOGWINDOW_H
#define ORV_LUMEX_CONFIG_XLOGWINDOW_H

#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QString>

namespace orv {

class LogMessage;
struct XNode;

// Settings of the log window: level colours (light or dark set), font, row geometry, time format.
struct ORV_LUMEX_EXPORT Config_XLogWindow
{
    static constexpr int COLOR_COUNT = 32;
    static constexpr int FORMAT_SIZE = 256;
    // stored row geometry is clamped to these bounds
    static constexpr int MIN_LINE_HEIGHT = 8;
    static constexpr int MAX_LINE_HEIGHT = 200;

    Config_XLogWindow();

    void setup_colors_dark();
    void setup_colors_normal();

    static Config_XLogWindow fromXNode(XNode* node);
    void toXNode(XNode* node) const;
    void mapLogMessageToColors(const LogMessage* msg, QColor& text, QColor& background) const;
    // copies text when it has 1 to 254 characters and fits the field; false otherwise
    bool setFormatTime(const QString& text);

    QColor colors[COLOR_COUNT];
    char formatTime[FORMAT_SIZE];
    unsigned int afterComma = 2;
    int textOffset = 14;
    int lineHeight = 18;
    QString fontFamily = QStringLiteral("Courier new");
    int fontHeight = 11;
};

} // namespace orv

#endif
