#include <orv/lumex/XLabel.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/lumex/XTools.h>

#include <QIcon>

namespace orv {

XLabel::XLabel(const QString& text, const QString& toolTip) : QLabel(text, nullptr), XEventPropagation<XLabel>(this)
{
    pWidget = this;
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
}

XLabel::~XLabel() = default;

bool XLabel::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QLabel::event(e);
}

XLabel* XLabel::set_args(const QString& text, bool growable, bool centred)
{
    setText(text);
    if (growable) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (centred)
        setAlignmentCenterHV();
    return this;
}

XLabel* XLabel::set_args(unsigned int width, const QString& text)
{
    setFixedWidth(static_cast<int>(width));
    setText(text);
    return this;
}

XLabel* XLabel::setAlignmentCenterHV()
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return this;
}

XLabel* XLabel::setAlignmentRightV()
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return this;
}

XLabel* XLabel::setBackground(Qt::GlobalColor color)
{
    XTools::setBackgroundColor(this, QColor(color));
    return this;
}

XLabel* XLabel::setFontBold()
{
    const int fw = XTools::fontWeight(this);
    if (fw <= 0) {
        logWarning("XLabel::setFontBold, fw:$", fw);
        return this;
    }
    // doubling the weight leaves Qt's range; bold is the weight meant
    XTools::setFontWeight(this, QFont::Bold, false);
    return this;
}

XLabel* XLabel::setFontItalic()
{
    XTools::setFontItalic(this, false);
    return this;
}

XLabel* XLabel::setFontSize(int size)
{
    XTools::setFontSize(this, size, false);
    return this;
}

int XLabel::fontSize() const
{
    return XTools::fontSize(this, 12);
}

XLabel* XLabel::setSunken()
{
    XTools::setSunken(this);
    return this;
}

void XLabel::set_pix_map(const QPixmap& pixmap)
{
    setPixmap(pixmap);
}

bool XLabel::setPixMap16x16(const QString& iconPath)
{
    return setPixMap16x16_byIcon(QIcon(iconPath));
}

bool XLabel::setPixMap16x16_byIcon(const QIcon& icon)
{
    if (icon.isNull()) {
        logWarning("XLabel::setPixMap16x16_byIcon, icon.isNull() !");
        return false;
    }
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull()) {
        logWarning("XLabel::setPixMap16x16_byIcon, pixmap.isNull() !");
        return false;
    }
    setPixmap(pixmap);
    return true;
}

bool XLabel::setPixMap(const QString& iconPath, const QSize& size)
{
    const QIcon icon(iconPath);
    if (icon.isNull()) {
        logError("XLabel::setPixMap, <<<$>>> icon.isNull(), sz:$", iconPath, qt::toString(size));
        return false;
    }
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    if (pixmap.isNull()) {
        logError("XLabel::setPixMap, <<<$>>> pixmap.isNull(), sz:$", iconPath, qt::toString(size));
        return false;
    }
    setPixmap(pixmap);
    return true;
}

} // namespace orv
