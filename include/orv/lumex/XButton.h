/*
 * Gives a Qt push button listener lists for clicks and toggles, so callers attach plain functions.
 * Click handlers come in two signatures, with and without the button, each with its own list. Some
 * setters return the button itself, which allows chained configuration.
 */
#ifndef ORV_LUMEX_XBUTTON_H
#define ORV_LUMEX_XBUTTON_H

#include <orv/XEventListener.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSize>

#include <functional>

namespace orv {

// The framework's push button: click handlers by operator= (replace all) and operator+= (append).
class ORV_LUMEX_EXPORT XButton : public QPushButton, public XEventPropagation<XButton>, public StringSetter<XButton>
{
public:
    using Clicked = std::function<void()>;
    using ClickedButton = std::function<void(XButton&)>;

    explicit XButton(const QString& text = QString(), const QString& toolTip = QString());
    ~XButton() override;

    // The handler's signature picks the overload: a lambda without parameters converts only to
    // Clicked, one taking XButton& only to ClickedButton. A subclass's implicit assignment
    // operator hides both.
    XButton& operator=(const Clicked& fn);
    XButton& operator=(const ClickedButton& fn);
    XButton& operator+=(const Clicked& fn);
    XButton& operator+=(const ClickedButton& fn);

    XButton* setBackground(const QColor& color);
    void setRollOverStyle(const QColor& hover, const QColor& pressed, const QColor& checked);
    bool setImageIcon(const QString& path, const QSize& size);
    bool setImage(const QImage& image, const QSize& size);
    bool setPixmap(const QPixmap& pixmap, const QSize& size);
    void set_pix_map(const QPixmap& pixmap);
    XButton* set_args(const QSize& size, const QString& imagePath, const QString& text, const QString& toolTip);
    XButton* set_args(const QString& text, const QString& toolTip, bool checkable, bool checked);
    XButton* set_growable();

    // QAbstractButton declares this and the two getters below without virtual, so overrides such
    // as XButton95's are reached through an XButton pointer, but not through a QAbstractButton or
    // QPushButton pointer.
    virtual void setChecked(bool on);
    virtual bool isChecked() const;
    virtual bool isCheckable() const;

    // "XButton@name, 'text'"
    QString toString() override;

    XEventListener<Clicked> listenerClicked;
    XEventListener<ClickedButton> listenerClickedButton;
    XEventListener<std::function<void(bool)>> listenerToggled;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void onClicked();
};

} // namespace orv

#endif
