#ifndef ORV_LUMEX_XDATEEDIT_H
#define ORV_LUMEX_XDATEEDIT_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QDateEdit>

#include <functional>

namespace orv {

// A date edit whose three change signals reach listener lists. It holds its date as a day of its
// own, at midnight UTC, so that every day of every local time zone can be set.
class ORV_LUMEX_EXPORT XDateEdit : public QDateEdit
{
public:
    explicit XDateEdit(QWidget* parent = nullptr);
    ~XDateEdit() override;

    // display format (Qt's date-time letters) and calendar pop-up on or off
    void setTimePattern(const QString& format, bool calendarPopup);

    XEventListener<std::function<void(const QDate&)>> listenerDate;
    XEventListener<std::function<void(const QDateTime&)>> listenerDateTime;
    XEventListener<std::function<void(const QTime&)>> listenerTime;
};

} // namespace orv

#endif
