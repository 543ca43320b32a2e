#ifndef ORV_LUMEX_XSTATUSBAR_H
#define ORV_LUMEX_XSTATUSBAR_H

#include <orv/lumex/AbstractWidgetContainer.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QStatusBar>

namespace orv {

// A status bar whose message may be set from any thread and whose top border line can be coloured.
class ORV_LUMEX_EXPORT XStatusBar : public AbstractWidgetContainer,
                                    public BaseGuiString,
                                    public QStatusBar,
                                    public XEventPropagation<XStatusBar>
{
public:
    XStatusBar();
    ~XStatusBar() override;

    // shows the text for ms milliseconds; callable from any thread
    void setDurationString(unsigned long long ms, const QString& text);
    // the top border line: the colour and width, or the style's 1-pixel line for QColor(0, 0, 0, 0)
    void set_line(const QColor& c, unsigned int width);

    QWidget* add_widget(QWidget* w) override;

protected:
    void set_string(const QString& text) override;
    QString get_string() const override;
    QObject* guiStringContext() const override { return const_cast<XStatusBar*>(this); }
    bool event(QEvent* e) override;
};

} // namespace orv

#endif
