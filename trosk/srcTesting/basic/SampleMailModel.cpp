/*
 * Provides a small fixed mail list as an item model for trying out sorting and filtering.
 * createMailModel sets up three columns and their headers, then adds the mails one by one through
 * addMail, which puts each on top of those before it. The texts are stored as strings and the date
 * as a date-time value, the form that the sort proxy compares chronologically.
 */
#include "SampleMailModel.h"

#include <QDateTime>
#include <QStandardItemModel>

namespace testTroskar {
namespace fi_proxy {

namespace {

void addMail(QAbstractItemModel* model, const QString& subject, const QString& sender, const QDateTime& date)
{
    // The new row pushes the others down, so row 0 is the one to fill. After all ten calls "RE:
    // Sports" is in row 0 and "Happy New Year!" in row 9.
    model->insertRow(0);
    model->setData(model->index(0, 0), subject);
    model->setData(model->index(0, 1), sender);
    // Stored as QDateTime, not as text; MySortFilterProxyModel::lessThan checks for that type.
    model->setData(model->index(0, 2), date);
}

QDateTime at(int y, int m, int d, int h, int min)
{
    // Local time keeps the calendar day as written here, whatever the time zone of the machine.
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

} // namespace

QAbstractItemModel* createMailModel(QObject* parent)
{
    // The three columns must exist before the headers are set, as the model refuses a header for a
    // column it does not have. With a null parent the caller has to delete the model.
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHeaderData(0, Qt::Horizontal, QObject::tr("Subject"));
    model->setHeaderData(1, Qt::Horizontal, QObject::tr("Sender"));
    model->setHeaderData(2, Qt::Horizontal, QObject::tr("Date"));

    const QString grace = QStringLiteral("Grace K. <grace@software-inc.com>");
    const QString pamela = QStringLiteral("Pamela <pamela@example.org>");
    const QString bob = QStringLiteral("Bob <bob@example.org>");
    addMail(model, QStringLiteral("Happy New Year!"), grace, at(2006, 12, 31, 17, 3));
    addMail(model, QStringLiteral("Radically new concept"), grace, at(2006, 12, 22, 9, 44));
    // This sender is a bare address that other mails carry behind a display name, so the list
    // holds two texts with one sort key.
    addMail(model, QStringLiteral("Accounts"), QStringLiteral("pamela@example.org"), at(2006, 12, 31, 12, 50));
    addMail(model, QStringLiteral("Expenses"), pamela, at(2006, 12, 25, 11, 39));
    addMail(model, QStringLiteral("Re: Expenses"), bob, at(2007, 1, 2, 16, 5));
    addMail(model, QStringLiteral("Re: Accounts"), pamela, at(2007, 1, 3, 14, 18));
    addMail(model, QStringLiteral("Re: Accounts"), bob, at(2007, 1, 3, 14, 26));
    addMail(model, QStringLiteral("Sports"), QStringLiteral("Linda Smith <linda.smith@example.com>"),
            at(2007, 1, 5, 11, 33));
    addMail(model, QStringLiteral("AW: Sports"), QStringLiteral("Rolf Newschweinstein <rolf@example.de>"),
            at(2007, 1, 5, 12, 0));
    addMail(model, QStringLiteral("RE: Sports"), QStringLiteral("Petra Schmidt <petras@example.de>"),
            at(2007, 1, 5, 12, 1));
    return model;
}

} // namespace fi_proxy
} // namespace testTroskar
