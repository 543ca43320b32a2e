#ifndef ORV_LUMEX_XBUTTON95_H
#define ORV_LUMEX_XBUTTON95_H

#include <orv/lumex/XButton.h>

#include <QColor>

namespace orv {

// A checkable image button whose background shows its check state.
class ORV_LUMEX_EXPORT XButton95 : public XButton
{
public:
    XButton95();
    ~XButton95() override;

    void setChecked(bool on) override;
    bool isChecked() const override;
    bool isCheckable() const override;
    QString toString() override;

    QColor checkedColor() const { return colChecked; }
    QColor uncheckedColor() const { return colUnchecked; }

private:
    QColor colChecked;
    QColor colUnchecked;
};

} // namespace orv

#endif
