#ifndef ORV_LUMEX_LWCOMPONENTS_LWLABEL_H
#define ORV_LUMEX_LWCOMPONENTS_LWLABEL_H

#include <orv/lumex/lwComponents/LWComponent.h>

#include <QMargins>

namespace orv {
namespace LW {

// A text; never the target of a click or hover.
class ORV_LUMEX_EXPORT Label : public Component
{
public:
    Label();
    explicit Label(const QString& text);

    QString toString() const override;
    QString type() const override { return QStringLiteral("Label"); }
    QSize prefSize() const override;
    void draw(XPainter& p) override;
    QString text() const override { return txt; }
    void setText(const QString& text) override { txt = text; }
    bool eatsMouseEvents() const override { return false; }

    Label* setArgs(const QString& text, const QColor& textColor, const QColor& background);
    Label* setArgs(const QString& text, const QMargins& insets);

protected:
    // the label's own fill; a button varies it by state
    virtual QColor fillColor() const { return colorBackground; }
    QString describe(const char* type) const;

private:
    QString txt;
};

} // namespace LW
} // namespace orv

#endif
