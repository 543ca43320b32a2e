#ifndef ORV_LUMEX_BASEGUISTRING_H
#define ORV_LUMEX_BASEGUISTRING_H

#include <orv/lumex/lumex_export.h>

#include <QString>

class QObject;

namespace orv {

// A widget that shows one text. setString may be called from any thread: the text reaches the
// widget in the GUI thread, at once when called there.
class ORV_LUMEX_EXPORT BaseGuiString
{
public:
    BaseGuiString() = default;
    BaseGuiString(const BaseGuiString&) = default;
    BaseGuiString& operator=(const BaseGuiString&) = default;
    virtual ~BaseGuiString();

    void setString(const QString& text);
    // reads the widget directly: call it in the GUI thread
    QString getString() const { return get_string(); }

protected:
    // always called in the GUI thread
    virtual void set_string(const QString& text) = 0;
    virtual QString get_string() const = 0;
    // the object whose destruction drops a text still on its way; null for none
    virtual QObject* guiStringContext() const { return nullptr; }
};

// The text mix-in of a widget class T with setText and text.
template <typename T>
class StringSetter : public BaseGuiString
{
public:
    StringSetter() = default;
    StringSetter(const StringSetter&) = default;
    StringSetter& operator=(const StringSetter&) = default;
    ~StringSetter() override = default;

protected:
    void set_string(const QString& text) override
    {
        if (pWidget)
            pWidget->setText(text);
    }
    QString get_string() const override { return pWidget ? QString(pWidget->text()) : QString(); }
    QObject* guiStringContext() const override { return pWidget; }

    T* pWidget = nullptr;
};

} // namespace orv

#endif
