#include <orv/lumex/XDateEdit.h>

#include <QDateTime>

namespace orv {

XDateEdit::XDateEdit(QWidget* parent) : QDateEdit(parent)
{
    // The date is held at midnight UTC: a local midnight is missing on the days whose clocks jump
    // at 00:00, and the edit would turn such a day into the day before.
    setTimeSpec(Qt::UTC);
    setDateTimeRange(QDateTime(QDate(1752, 9, 14), QTime(0, 0), Qt::UTC),
                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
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
