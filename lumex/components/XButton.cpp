/*
 * Wraps QPushButton so that clicks reach listener lists and the setup calls can be chained. Qt's
 * clicked signal leads to onClicked, which runs the click listeners and then, for a checkable
 * button, reports the new state. Events are offered to propagateEvent before QPushButton gets
 * them.
 */
#include <orv/lumex/XButton.h>

#include <orv/Log.h>
#include <orv/XPrint.h>
#include <orv/lumex/XTools.h>

#include <QPointer>

namespace orv {

XButton::XButton(const QString& text, const QString& toolTip)
    : QPushButton(text, nullptr), XEventPropagation<XButton>(this)
{
    pWidget = this;
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    // Qt emits clicked for a click and not for setChecked, so a state set from code does not reach
    // onClicked.
    QObject::connect(this, &QPushButton::clicked, this, [this](bool) { onClicked(); });
}

XButton::~XButton() = default;

XButton& XButton::operator=(const Clicked& fn)
{
    listenerClicked.set(fn);
    return *this;
}

XButton& XButton::operator=(const ClickedButton& fn)
{
    listenerClickedButton.set(fn);
    return *this;
}

XButton& XButton::operator+=(const Clicked& fn)
{
    listenerClicked.add(fn);
    return *this;
}

XButton& XButton::operator+=(const ClickedButton& fn)
{
    listenerClickedButton.add(fn);
    return *this;
}

void XButton::onClicked()
{
    if (listenerClicked.isEmpty()) {
        if (text().isEmpty())
            logDebug("XButton::XButton, pressed");
        else
            logDebug("XButton::XButton, <$> pressed", text());
    }
    // a dialog run by a listener may free the button with its window
    const QPointer<XButton> self(this);
    listenerClicked.fireWhile([&self] { return !self.isNull(); });
    // Qt has changed the state before clicked is emitted, so isChecked already gives the new
    // value. The test of self comes first because a freed button must not be asked.
    if (self && isCheckable())
        listenerToggled.fire(isChecked());
}

bool XButton::event(QEvent* e)
{
    if (propagateEvent(e))
        return true;
    return QPushButton::event(e);
}

void XButton::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
}

XButton* XButton::setBackground(const QColor& color)
{
    XTools::setBackgroundColor(this, color);
    return this;
}

// The colours fill the placeholders in the order hover, pressed, checked. HexRgb writes #rrggbb,
// so an alpha value is lost, and the new sheet replaces one set earlier with setStyleSheet.
void XButton::setRollOverStyle(const QColor& hover, const QColor& pressed, const QColor& checked)
{
    setStyleSheet(xprintF("QPushButton{;}:hover:!pressed{background-color:$}:pressed { background-color:$}:checked "
                          "{background-color:$};",
                          hover.name(QColor::HexRgb), pressed.name(QColor::HexRgb), checked.name(QColor::HexRgb)));
}

bool XButton::setImageIcon(const QString& path, const QSize& size)
{
    if (path.isEmpty()) {
        if (XTools::isDebug())
            logWarning("XButton::setImageIcon, path = ''");
        return false;
    }
    // A file that cannot be loaded gives a null image, which setImage refuses; the old icon then
    // stays.
    return setImage(QImage(path), size);
}

bool XButton::setImage(const QImage& image, const QSize& size)
{
    if (image.isNull())
        return false;
    return setPixmap(QPixmap::fromImage(image), size);
}

bool XButton::setPixmap(const QPixmap& pixmap, const QSize& size)
{
    setIcon(QIcon(pixmap));
    // A width of 0 or less asks for the pixmap's own size: a default QSize() has width -1. The
    // height is not tested.
    setIconSize(size.width() > 0 ? size : pixmap.size());
    return true;
}

void XButton::set_pix_map(const QPixmap& pixmap)
{
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}

XButton* XButton::set_args(const QSize& size, const QString& imagePath, const QString& text, const QString& toolTip)
{
    // The result is not passed on: without a usable image the button still gets its text and tool
    // tip.
    setImageIcon(imagePath, size);
    setText(text);
    setToolTip(toolTip);
    return this;
}

XButton* XButton::set_args(const QString& text, const QString& toolTip, bool checkable, bool checked)
{
    setText(text);
    setToolTip(toolTip);
    // Must precede setChecked, which Qt ignores on a button that is not checkable. Passing false
    // leaves both properties as they are and does not switch them off.
    if (checkable)
        QPushButton::setCheckable(true);
    if (checked)
        setChecked(true);
    return this;
}

XButton* XButton::set_growable()
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    return this;
}

void XButton::setChecked(bool on)
{
    QAbstractButton::setChecked(on);
}

bool XButton::isChecked() const
{
    return QAbstractButton::isChecked();
}

bool XButton::isCheckable() const
{
    return QAbstractButton::isCheckable();
}

// Name and text are added when they are not empty, for example XButton@ok, 'Save'.
QString XButton::toString()
{
    QString s = QStringLiteral("XButton");
    if (!objectName().isEmpty())
        s += QLatin1Char('@') + objectName();
    if (!text().isEmpty())
        s += QStringLiteral(", '") + text() + QLatin1Char('\'');
    return s;
}

} // namespace orv
