#include <orv/lumex/XDateEdit.h>

namespace orv {

XDateEdit::XDateEdit(QWidget* parent) : QDateEdit(parent)
{
    connect(this, &QDateTimeEdit::dateChanged, this, [this](const QDate& d) { listenerDate.fire(d); });
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& dt) { listenerDateTime.fire(dt); });
    connect(this, &QDateTimeEdit::timeChanged, this, [this](const QTime& t) { listenerTime.fire(t); });
}

XDateEdit::~XDateEdit() = default;

void XDateEdit::setTimePattern(const QString& format, bool calendarPopup)
{
    setDisplayFormat(format);
    setCalendarPopup(calendarPopup);
}

} // namespace orv
