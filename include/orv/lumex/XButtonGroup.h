#ifndef ORV_LUMEX_XBUTTONGROUP_H
#define ORV_LUMEX_XBUTTONGROUP_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QButtonGroup>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace orv {

class XRadioButton;

// A button group that reports clicks through listener lists.
class ORV_LUMEX_EXPORT XButtonGroup : public QButtonGroup
{
public:
    explicit XButtonGroup(QObject* parent);
    ~XButtonGroup() override;

    XEventListener<std::function<void(QAbstractButton*)>> listenerButton;
    XEventListener<std::function<void(int)>> listenerId;

    XRadioButton* addRadio(XRadioButton* radio);
    // Leaves no button checked; the group stays exclusive as it was.
    void uncheckAll();
    // Unchecks all, renumbers the buttons in order and sets the state of those with the name.
    void setButtonChecked(const QString& objectName, bool checked);
    void setEnabled(bool on);
};

// The one call that puts text on the clipboard.
class ORV_LUMEX_EXPORT XClipboard
{
public:
    static void setText(const QString& text);
};

// Widgets enabled or disabled together; the group does not own them.
class ORV_LUMEX_EXPORT LumexGroup
{
public:
    LumexGroup() = default;
    LumexGroup(const LumexGroup& other) = default;
    LumexGroup& operator=(LumexGroup&& other) noexcept;

    std::vector<QWidget*> widgets;

    QWidget* append(QWidget* w);
    LumexGroup& operator+=(QWidget* w);
    bool remove(QWidget* w);
    LumexGroup& operator-=(QWidget* w);
    void setEnabled(bool on);
    QString toString() const;
    void show(unsigned int indent) const;
};

} // namespace orv

#endif
