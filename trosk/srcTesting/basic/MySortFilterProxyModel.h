#ifndef TESTTROSKAR_MYSORTFILTERPROXYMODEL_H
#define TESTTROSKAR_MYSORTFILTERPROXYMODEL_H

#include <QDate>
#include <QSortFilterProxyModel>

namespace testTroskar {
namespace fi_proxy {

// A proxy over a mail list (subject, sender, date): a row passes when its subject or its sender
// matches the filter expression anywhere and its date lies strictly between the two dates
// (an invalid date is no bound). Senders sort by their mail address.
class MySortFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit MySortFilterProxyModel(QObject* parent = nullptr);

    QDate filterMinimumDate() const { return m_minDate; }
    void setFilterMinimumDate(const QDate& date);
    QDate filterMaximumDate() const { return m_maxDate; }
    void setFilterMaximumDate(const QDate& date);

    // the mail address in a sender text, or the text itself without one
    static QString mailAddress(const QString& sender);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool dateInRange(const QDate& date) const;

    QDate m_minDate;
    QDate m_maxDate;
};

} // namespace fi_proxy
} // namespace testTroskar

#endif
