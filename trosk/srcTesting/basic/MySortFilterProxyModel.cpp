/*
 * Decides which mails pass and how they are ordered, on top of Qt's sort/filter proxy. The base
 * class calls filterAcceptsRow for the rows of the source model and lessThan for pairs of them;
 * both read columns 0, 1 and 2 as subject, sender and date. The text filter comes from the base
 * class, the date bounds are kept here, and a change of either makes the base class filter again.
 */
#include "MySortFilterProxyModel.h"

#include <QDateTime>
#include <QRegularExpression>

namespace testTroskar {
namespace fi_proxy {

MySortFilterProxyModel::MySortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Rows are filtered and sorted again when the source data changes, not just when a filter or
    // the sort column does.
    setDynamicSortFilter(true);
}

void MySortFilterProxyModel::setFilterMinimumDate(const QDate& date)
{
    m_minDate = date;
    // The base class knows nothing of the date bounds, so without this call the rows would keep
    // their old filter result.
    invalidateFilter();
}

void MySortFilterProxyModel::setFilterMaximumDate(const QDate& date)
{
    m_maxDate = date;
    invalidateFilter();
}

QString MySortFilterProxyModel::mailAddress(const QString& sender)
{
    // Static, so the expression is built once and not for each comparison during a sort.
    static const QRegularExpression mail(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"));
    const QRegularExpressionMatch m = mail.match(sender);
    return m.hasMatch() ? m.captured(1) : sender;
}

bool MySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex subject = sourceModel()->index(sourceRow, 0, sourceParent);
    const QModelIndex sender = sourceModel()->index(sourceRow, 1, sourceParent);
    const QModelIndex date = sourceModel()->index(sourceRow, 2, sourceParent);
    const QRegularExpression& expression = filterRegularExpression();
    // Either column is enough: with the pattern "A|B", a mail passes with A in its subject or B in
    // its sender.
    const bool text = sourceModel()->data(subject).toString().contains(expression)
                      || sourceModel()->data(sender).toString().contains(expression);
    // toDate() drops the time of day, so the bounds work on whole days.
    return text && dateInRange(sourceModel()->data(date).toDate());
}

bool MySortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const QVariant leftData = sourceModel()->data(left);
    const QVariant rightData = sourceModel()->data(right);
    // Only values stored as date and time are compared as such; other types fall through to the
    // text comparison.
    if (leftData.type() == QVariant::DateTime)
        return leftData.toDateTime() < rightData.toDateTime();
    QString leftText = leftData.toString();
    QString rightText = rightData.toString();
    if (left.column() == 1)
        leftText = mailAddress(leftText);
    if (right.column() == 1)
        rightText = mailAddress(rightText);
    // Equal keys give false both ways, as a sort order needs. A bare address and the same address
    // behind a display name have equal keys.
    return QString::localeAwareCompare(leftText, rightText) < 0;
}

bool MySortFilterProxyModel::dateInRange(const QDate& date) const
{
    return (!m_minDate.isValid() || date > m_minDate) && (!m_maxDate.isValid() || date < m_maxDate);
}

} // namespace fi_proxy
} // namespace testTroskar
