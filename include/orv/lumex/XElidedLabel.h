#ifndef ORV_LUMEX_XELIDEDLABEL_H
#define ORV_LUMEX_XELIDEDLABEL_H

#include <orv/XEventListener.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QFrame>
#include <QTextOption>

#include <functional>

namespace orv {

// A frame that paints its text wrapped at character boundaries into its width.
class ORV_LUMEX_EXPORT XElidedLabel : public QFrame,
                                      public XEventPropagation<XElidedLabel>,
                                      public StringSetter<XElidedLabel>
{
public:
    XElidedLabel();
    ~XElidedLabel() override;

    // GUI thread only
    void setText(const QString& text);
    const QString& text() const { return strText; }
    bool isElided() const { return flagElided; }

    XEventListener<std::function<void()>> listenerElided;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // callable from any thread
    void set_string(const QString& text) override;

private:
    QTextOption textOption;
    bool flagElided = false;
    QString strText;
};

} // namespace orv

#endif
