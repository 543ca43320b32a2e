#ifndef ORV_LUMEX_XCHECKBOX_H
#define ORV_LUMEX_XCHECKBOX_H

#include <orv/XEventListener.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QCheckBox>

#include <functional>

namespace orv {

// The framework's check box. A click fires listenerClicked, listenerChecked and listenerState;
// a change made in code fires listenerState only.
class ORV_LUMEX_EXPORT XCheckBox : public QCheckBox, public XEventPropagation<XCheckBox>, public StringSetter<XCheckBox>
{
public:
    XCheckBox();
    XCheckBox(const QString& text, const QString& toolTip);
    ~XCheckBox() override;

    XCheckBox& operator=(const std::function<void(bool)>& fn);
    XCheckBox& operator+=(const std::function<void(bool)>& fn);

    XCheckBox* set_args(const QString& text, bool checked, const QString& toolTip);

    XEventListener<std::function<void()>> listenerClicked;
    XEventListener<std::function<void(bool)>> listenerChecked;
    // 0 unchecked, 1 partially checked, 2 checked
    XEventListener<std::function<void(int)>> listenerState;

protected:
    bool event(QEvent* e) override;

private:
    void connectSignals();
};

} // namespace orv

#endif
