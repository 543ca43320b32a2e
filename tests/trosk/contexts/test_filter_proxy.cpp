// The sort/filter proxy of "filterProxy" over its sample mails, and the window's filter fields.
#include "basic/FilterProxyWindow.h"
#include "basic/MySortFilterProxyModel.h"
#include "basic/SampleMailModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <memory>

namespace {

using testTroskar::fi_proxy::MySortFilterProxyModel;
using testTroskar::fi_proxy::Window;

// Reads through the model's own row numbers, so for a proxy the texts come in sorted order and
// without the rows filtered out.
QStringList column(const QAbstractItemModel& model, int c)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts << model.data(model.index(r, c)).toString();
    return texts;
}

class Proxy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        proxy.setSourceModel(mails.get());
        // Column 1 holds the sender; columns 0 and 2 hold the subject and the date. Until sort()
        // is called a sort/filter proxy keeps the order of its source.
        proxy.sort(1, Qt::AscendingOrder);
    }

    // The proxy does not own its source model, so the model is held here. It is declared before
    // the proxy and therefore destroyed after it.
    std::unique_ptr<QAbstractItemModel> mails{testTroskar::fi_proxy::createMailModel(nullptr)};
    MySortFilterProxyModel proxy;
};

} // namespace

TEST_F(Proxy, InitiallyAllTenSortedBySenderAddress)
{
    ASSERT_EQ(proxy.rowCount(), 10);
    QStringList addresses;
    for (const QString& sender : column(proxy, 1))
        addresses << MySortFilterProxyModel::mailAddress(sender);
    // The expected order is made from the extracted addresses with a locale-aware comparison;
    // sorting whole sender texts would order by display name instead.
    QStringList sorted = addresses;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    EXPECT_EQ(addresses, sorted);
    // the bare address sorts among the addresses taken from the angle brackets
    const int bare = column(proxy, 1).indexOf(QStringLiteral("pamela@example.org"));
    ASSERT_GE(bare, 0);
    // Takes the row before the bare address, the row itself and the one after. Two hits among the
    // three mean that a bracketed address of the same kind stands right beside it.
    EXPECT_TRUE(addresses.mid(bare - 1, 3).filter(QStringLiteral("pamela@")).size() >= 2)
        << addresses.join(QLatin1Char(',')).toStdString();
}

// A sender in which no address is found comes back whole, so such a mail still has a text to sort
// by.
TEST_F(Proxy, MailAddressOfASender)
{
    const struct
    {
        const char* sender;
        const char* address;
    } cases[] = {
        {"Grace K. <grace@software-inc.com>", "grace@software"}, // the address pattern knows no '-'
        {"Bob <bob@example.org>", "bob@example.org"},
        {"pamela@example.org", "pamela@example.org"},
        {"Linda Smith <linda.smith@example.com>", "linda.smith@example.com"},
        {"no address at all", "no address at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MySortFilterProxyModel::mailAddress(QString::fromUtf8(c.sender)), QString::fromUtf8(c.address));
}

TEST_F(Proxy, SubjectOrSenderMatchesAnywhere)
{
    // The counts check each other: 3 mails match by subject and 2 by sender, and the alternation
    // gives 3 + 2 = 5, so no mail matches both ways.
    const struct
    {
        const char* pattern;
        int rows;
    } cases[] = {
        {"Sports", 3},       // subjects only
        {"Grace", 2},        // senders only
        {"Grace|Sports", 5}, // either
        {"Accounts", 3},     // "Accounts" and twice "Re: Accounts"
        {"example\\.de", 2}, // inside the sender's address
        {"^Re:", 3},         // anchored to the subject's start, case sensitive
        {"nothing-like-it", 0},
    };
    for (const auto& c : cases) {
        // Each pattern replaces the one before, so the cases don't depend on their order.
        proxy.setFilterRegularExpression(QRegularExpression(QString::fromUtf8(c.pattern)));
        EXPECT_EQ(proxy.rowCount(), c.rows) << c.pattern;
    }
}

// Both bounds are exclusive, and an invalid QDate leaves its side open. Moving the lower bound
// from 2006-12-31 back to 2006-12-30 lets in the two mails of the 31st, 6 + 2 = 8. Between
// 2007-01-05 and 2007-01-06 lies no whole day, hence 0.
TEST_F(Proxy, DatesOnTheBoundsAreRejected)
{
    const struct
    {
        QDate from;
        QDate to;
        int rows;
    } cases[] = {
        {QDate(), QDate(), 10},
        {QDate(2006, 12, 31), QDate(), 6}, // the two mails of 2006-12-31 are on the bound
        {QDate(2006, 12, 30), QDate(), 8},
        {QDate(), QDate(2007, 1, 5), 7}, // the three of 2007-01-05 are on the bound
        {QDate(2006, 12, 22), QDate(2006, 12, 31), 1},
        {QDate(2007, 1, 5), QDate(2007, 1, 6), 0},
    };
    for (const auto& c : cases) {
        // Both bounds are set in every round, also the invalid ones, because that is what clears
        // the bound left by the previous case.
        proxy.setFilterMinimumDate(c.from);
        proxy.setFilterMaximumDate(c.to);
        EXPECT_EQ(proxy.rowCount(), c.rows) << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
    }
}

TEST_F(Proxy, TheDateColumnSortsByDateTime)
{
    proxy.sort(2, Qt::AscendingOrder);
    ASSERT_EQ(proxy.rowCount(), 10);
    QDateTime previous;
    for (int r = 0; r < proxy.rowCount(); ++r) {
        const QDateTime t = proxy.data(proxy.index(r, 2)).toDateTime();
        // Equal times are allowed, since several mails may share one. The first row has no
        // predecessor, which the invalid QDateTime stands for.
        EXPECT_TRUE(!previous.isValid() || previous <= t) << r;
        previous = t;
    }
    EXPECT_EQ(proxy.data(proxy.index(0, 0)).toString(), QStringLiteral("Radically new concept"));
    EXPECT_EQ(proxy.data(proxy.index(9, 0)).toString(), QStringLiteral("RE: Sports"));
}

TEST(FilterProxyWindow, FieldsSetTheProxysFilter)
{
    Window window;
    window.setSourceModel(testTroskar::fi_proxy::createMailModel(&window));
    MySortFilterProxyModel* proxy = window.proxyModel();
    // nothing changed yet: every mail passes
    EXPECT_EQ(proxy->rowCount(), 10);
    // The field starts with a pattern that would leave 5 mails, yet 10 are shown: the preset text
    // is not applied until a field changes.
    EXPECT_EQ(window.patternField()->text(), QStringLiteral("Grace|Sports"));

    const struct
    {
        const char* pattern;
        int syntax; // 0 regular expression, 1 wildcard, 2 fixed string
        bool caseSensitive;
        int rows;
    } cases[] = {
        {"Grace|Sports", 0, true, 5},
        {"Grace|Sports", 2, true, 0}, // taken as it stands
        {"re:", 2, false, 4},         // "Re:", "RE:" subjects, any case
        {"re:", 2, true, 0},
        {"Re*Acc", 1, true, 2},
        {"A?:", 1, true, 1}, // "AW: Sports"
        {"(", 2, true, 0},   // a fixed string needs no escaping by the user
    };
    for (const auto& c : cases) {
        window.caseBox()->setChecked(c.caseSensitive);
        window.syntaxBox()->setCurrentIndex(c.syntax);
        window.patternField()->setText(QString::fromUtf8(c.pattern));
        // Called by hand because Qt's setters send no change signal when the value stays the same;
        // this way every case is filtered by all three fields as they now stand.
        window.textFilterChanged();
        EXPECT_EQ(proxy->rowCount(), c.rows) << c.pattern << " syntax " << c.syntax;
    }

    // The last case left "(" in the field, which matches no mail, so without clearing it the date
    // filter would have nothing to show.
    window.patternField()->clear();
    // From here no handler is called by hand: the proxy gets the dates through the change signals
    // of the fields alone.
    window.fromDate()->setDate(QDate(2007, 1, 2));
    window.toDate()->setDate(QDate(2007, 1, 5));
    EXPECT_EQ(proxy->filterMinimumDate(), QDate(2007, 1, 2));
    EXPECT_EQ(proxy->filterMaximumDate(), QDate(2007, 1, 5));
    EXPECT_EQ(proxy->rowCount(), 2); // the two of 2007-01-03
}
