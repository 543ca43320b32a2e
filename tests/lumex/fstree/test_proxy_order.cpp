#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <orv/lumex/ProxyView_FS_Model.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace orv;

namespace {

constexpr int FOLDER_ROLE = Qt::UserRole;
constexpr int HIDDEN_ROLE = Qt::UserRole + 1;

// The tree's proxy over a plain list: a row's name is its text, FOLDER_ROLE tells a folder,
// HIDDEN_ROLE a row the filter hides. Counts the rows it looks at.
class ListProxy : public ProxyView_FS_Model
{
public:
    void setSourceModel(QAbstractItemModel* source) override { attachSource(source); }
    mutable long long looked = 0;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return !sourceModel()->index(row, 0, parent).data(HIDDEN_ROLE).toBool();
    }
    void sourceEntry(const QModelIndex& i, QString& name, bool& folder) const override
    {
        ++looked;
        name = i.data().toString();
        folder = i.data(FOLDER_ROLE).toBool();
    }
};

// Names that meet without regard to case, outside ASCII and past the 16-bit plane too.
const QStringList NAMES{QStringLiteral("a"),
                        QStringLiteral("A"),
                        QStringLiteral("ab"),
                        QStringLiteral("B"),
                        QStringLiteral("b1"),
                        QStringLiteral("_z"),
                        QStringLiteral("[x"),
                        QStringLiteral("\u00e9t\u00e9"),
                        QStringLiteral("\u00c9T\u00c9"),
                        QStringLiteral("\u00df"),
                        QStringLiteral("\u03a3x"),
                        QStringLiteral("\u03c2x"),
                        QStringLiteral("\u03c3x"),
                        QString::fromUtf8("\xf0\x90\x90\x80"),   // U+10400
                        QString::fromUtf8("\xf0\x90\x90\xa8"),   // U+10428, its small letter
                        QString::fromUtf8("\xef\xbf\xbd"),       // U+FFFD, above the surrogates
                        QString::fromUtf8("\xf0\x9f\x98\x80z")}; // U+1F600

// The rows of a source folder the proxy must show, in order: folders first, then names as
// QString::compare sees them without case (backwards for the ascending indicator), equal ones in
// the source's order.
std::vector<int> expectedOrder(const QStandardItemModel& source, Qt::SortOrder order,
                               const QModelIndex& parent = QModelIndex())
{
    std::vector<int> rows;
    for (int r = 0; r < source.rowCount(parent); ++r)
        if (!source.index(r, 0, parent).data(HIDDEN_ROLE).toBool())
            rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const QModelIndex l = source.index(a, 0, parent);
        const QModelIndex r = source.index(b, 0, parent);
        const bool lf = l.data(FOLDER_ROLE).toBool();
        const bool rf = r.data(FOLDER_ROLE).toBool();
        int c =
            lf != rf ? (lf ? -1 : 1) : QString::compare(l.data().toString(), r.data().toString(), Qt::CaseInsensitive);
        if (order == Qt::AscendingOrder)
            c = -c;
        return c < 0;
    });
    return rows;
}

QList<QStandardItem*> makeRows(std::mt19937& random, int count)
{
    QList<QStandardItem*> items;
    for (int k = 0; k < count; ++k) {
        auto* item = new QStandardItem(NAMES[static_cast<int>(random() % NAMES.size())]
                                       + (random() % 3 == 0 ? QString::number(random() % 5) : QString()));
        item->setData(random() % 4 == 0, FOLDER_ROLE);
        item->setData(random() % 6 == 0, HIDDEN_ROLE);
        item->setColumnCount(1); // its first rows add no column (a file system model's columns are fixed)
        items << item;
    }
    return items;
}

// Qt's checker of a model's signals, its complaints collected
class ModelChecks
{
public:
    explicit ModelChecks(QAbstractItemModel* model)
    {
        complaints().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (context.category && QByteArray(context.category).startsWith("qt.modeltest"))
                complaints() << text;
        });
        tester =
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelChecks()
    {
        tester.reset();
        qInstallMessageHandler(previous);
    }
    static QStringList& complaints()
    {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// The items of a tree, the folders among them (the top, an invisible item, first).
void itemsOf(QStandardItem* folder, std::vector<QStandardItem*>& items, std::vector<QStandardItem*>& folders)
{
    folders.push_back(folder);
    for (int r = 0; r < folder->rowCount(); ++r) {
        QStandardItem* item = folder->child(r);
        items.push_back(item);
        if (item->data(FOLDER_ROLE).toBool())
            itemsOf(item, items, folders);
    }
}

// The proxy's rows under a source folder against a full sort, both ways of the mapping, and the
// same below every shown folder with rows (a view expanding all of them); empty folders are not
// asked about.
void checkFolder(const QStandardItemModel& source, const ListProxy& proxy, Qt::SortOrder order,
                 const QModelIndex& sourceParent, const QModelIndex& proxyParent)
{
    const std::vector<int> expected = expectedOrder(source, order, sourceParent);
    ASSERT_EQ(proxy.rowCount(proxyParent), static_cast<int>(expected.size()))
        << sourceParent.data().toString().toStdString();
    for (int p = 0; p < proxy.rowCount(proxyParent); ++p) {
        const QModelIndex shown = proxy.index(p, 0, proxyParent);
        const QModelIndex sourceRow = source.index(expected[static_cast<size_t>(p)], 0, sourceParent);
        ASSERT_EQ(proxy.mapToSource(shown), sourceRow) << p << " " << shown.data().toString().toStdString();
        ASSERT_EQ(proxy.mapFromSource(sourceRow), shown);
        ASSERT_EQ(proxy.parent(shown), proxyParent);
        if (source.hasChildren(sourceRow))
            checkFolder(source, proxy, order, sourceRow, shown);
    }
    for (int r = 0; r < source.rowCount(sourceParent); ++r)
        if (source.index(r, 0, sourceParent).data(HIDDEN_ROLE).toBool()) {
            ASSERT_FALSE(proxy.mapFromSource(source.index(r, 0, sourceParent)).isValid());
        }
}

} // namespace

// Random batches inserted, ranges removed, rows renamed and turned into folders, the source
// sorted, the indicator turned, in a tree of folders: rows come to the top, to folders shown, to
// empty folders no view has asked about yet and to hidden ones. After each step the proxy shows
// what a full sort would show in every folder, its mapping holds both ways, its signals are
// consistent (Qt's model checker) and indexes kept by a view still point at the rows they pointed at.
TEST(FsTreeProxy, RandomChangesKeepTheOrderTheMappingAndTheKeptIndexes)
{
    for (const unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        QStandardItemModel source(0, 1);
        ListProxy proxy;
        proxy.setSourceModel(&source);
        proxy.sort(0, Qt::DescendingOrder);
        ModelChecks checks(&proxy);
        Qt::SortOrder order = Qt::DescendingOrder;
        std::vector<std::pair<QPersistentModelIndex, QPersistentModelIndex>> kept; // proxy, source

        for (int step = 0; step < 160; ++step) {
            SCOPED_TRACE(step);
            proxy.rowCount(); // a view looks at the rows
            std::vector<QStandardItem*> items;
            std::vector<QStandardItem*> folders;
            itemsOf(source.invisibleRootItem(), items, folders);
            // the top half of the time, else any folder
            QStandardItem* folder =
                random() % 2 ? folders.front() : folders[static_cast<size_t>(random() % folders.size())];
            const int rows = folder->rowCount();
            const unsigned op = random() % 10;
            if (op < 4 || rows < 4) {
                const int at = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
                folder->insertRows(at, makeRows(random, 1 + static_cast<int>(random() % 25)));
            } else if (op < 6) {
                const int at = static_cast<int>(random() % static_cast<unsigned>(rows));
                folder->removeRows(at, 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(12, rows - at))));
            } else if (op < 8) {
                QStandardItem* item = items[static_cast<size_t>(random() % items.size())];
                if (op == 6)
                    item->setData(NAMES[static_cast<int>(random() % NAMES.size())], Qt::DisplayRole);
                else if (item->rowCount() == 0)
                    item->setData(!item->data(FOLDER_ROLE).toBool(), FOLDER_ROLE);
            } else if (op == 8) {
                source.sort(0, random() % 2 ? Qt::AscendingOrder : Qt::DescendingOrder);
            } else {
                order = order == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
                proxy.sort(0, order);
            }

            checkFolder(source, proxy, order, QModelIndex(), QModelIndex());
            if (HasFatalFailure())
                return;
            for (const auto& k : kept) {
                if (k.second.isValid()) {
                    ASSERT_EQ(proxy.mapToSource(k.first), QModelIndex(k.second));
                } else {
                    ASSERT_FALSE(k.first.isValid());
                }
            }
            if (kept.size() < 12 && !items.empty()) {
                const QModelIndex i = proxy.mapFromSource(items[static_cast<size_t>(random() % items.size())]->index());
                if (i.isValid())
                    kept.emplace_back(i, proxy.mapToSource(i));
            }
            ASSERT_TRUE(ModelChecks::complaints().isEmpty()) << ModelChecks::complaints().join('\n').toStdString();
        }
    }
}

// A folder of 20,000 rows filled in batches of 100 in random order: each batch looks at its own
// rows once, however many rows the folder holds already, and is told in at most one insert and
// one change of the layout (past ROWS_PER_TURN rows, batches wait and are shown together).
TEST(FsTreeProxy, EachBatchLooksAtItsOwnRowsOnly)
{
    constexpr int BATCHES = 200;
    constexpr int BATCH = 100;
    std::mt19937 random(3);
    QStandardItemModel source(0, 1);
    ListProxy proxy;
    proxy.setSourceModel(&source);
    proxy.sort(0, Qt::DescendingOrder);
    proxy.rowCount();
    int inserts = 0;
    int layouts = 0;
    QObject::connect(&proxy, &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    QObject::connect(&proxy, &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    std::vector<int> numbers(BATCHES * BATCH);
    for (size_t k = 0; k < numbers.size(); ++k)
        numbers[k] = static_cast<int>(k);
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (int b = 0; b < BATCHES; ++b) {
        QList<QStandardItem*> items;
        for (int k = 0; k < BATCH; ++k)
            items << new QStandardItem(
                QStringLiteral("F%1").arg(numbers[static_cast<size_t>(b * BATCH + k)], 6, 10, QLatin1Char('0')));
        proxy.looked = 0;
        source.invisibleRootItem()->appendRows(items);
        ASSERT_EQ(proxy.looked, BATCH) << "batch " << b;
    }
    ASSERT_TRUE(orvtest::processUntil([&] { return proxy.rowCount() == BATCHES * BATCH; })) << proxy.rowCount();
    EXPECT_EQ(proxy.looked, BATCH) << "rows looked at again when shown";
    EXPECT_LE(inserts, BATCHES);
    EXPECT_LE(layouts, BATCHES);
    for (int p = 0; p < proxy.rowCount(); ++p)
        ASSERT_EQ(proxy.index(p, 0).data().toString(), QStringLiteral("F%1").arg(p, 6, 10, QLatin1Char('0')));
}

// A batch larger than a turn's share waits and is shown a piece per event-loop turn; rows that
// come and go meanwhile are kept right, and a waiting row asked for by a caller is shown at once.
// A folder filling over many turns is shown in pieces that grow with it.
TEST(FsTreeProxy, LargeBatchIsShownInPiecesAndAWaitingRowWhenAskedFor)
{
    constexpr int ROWS = 3 * ProxyView_FS_Model::ROWS_PER_TURN + 100;
    QStandardItemModel source(0, 1);
    ListProxy proxy;
    proxy.setSourceModel(&source);
    proxy.sort(0, Qt::DescendingOrder);
    proxy.rowCount();
    ModelChecks checks(&proxy);
    int inserts = 0;
    int most = 0; // the most rows of one insert
    QObject::connect(&proxy, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        ++inserts;
        most = std::max(most, last - first + 1);
    });
    const auto name = [](int k) { return QStringLiteral("n%1").arg((k * 7919) % ROWS, 6, 10, QLatin1Char('0')); };
    QList<QStandardItem*> items;
    for (int k = 0; k < ROWS; ++k)
        items << new QStandardItem(name(k));
    source.invisibleRootItem()->appendRows(items);
    EXPECT_EQ(proxy.rowCount(), 0) << "the batch waits for the next turn";
    EXPECT_TRUE(proxy.hasChildren()) << "rows wait: a view keeps the folder's mark";
    ASSERT_TRUE(orvtest::processUntil([&] { return proxy.rowCount() > 0; }));
    EXPECT_LT(proxy.rowCount(), ROWS);

    // rows come and go while others wait
    source.removeRows(10, 5);
    source.invisibleRootItem()->insertRows(3, QList<QStandardItem*>{new QStandardItem(QStringLiteral("a-new"))});
    source.setData(source.index(20, 0), QStringLiteral("zz-renamed"));
    ASSERT_TRUE(orvtest::processUntil([&] { return proxy.rowCount() == source.rowCount(); }));
    EXPECT_LE(most, ProxyView_FS_Model::ROWS_PER_TURN);
    EXPECT_GE(inserts, 4);
    const std::vector<int> expected = expectedOrder(source, Qt::DescendingOrder);
    ASSERT_EQ(proxy.rowCount(), static_cast<int>(expected.size()));
    for (int p = 0; p < proxy.rowCount(); ++p)
        ASSERT_EQ(proxy.mapToSource(proxy.index(p, 0)).row(), expected[static_cast<size_t>(p)]) << p;

    // a waiting row asked for is shown at once
    QList<QStandardItem*> more;
    for (int k = 0; k < ROWS; ++k)
        more << new QStandardItem(QStringLiteral("m%1").arg(k));
    const int shown = proxy.rowCount();
    source.invisibleRootItem()->appendRows(more);
    EXPECT_EQ(proxy.rowCount(), shown);
    const QModelIndex asked = proxy.mapFromSource(source.index(source.rowCount() - 1, 0));
    ASSERT_TRUE(asked.isValid());
    EXPECT_EQ(asked.data().toString(), QStringLiteral("m%1").arg(ROWS - 1));
    EXPECT_EQ(proxy.rowCount(), source.rowCount());
    EXPECT_TRUE(ModelChecks::complaints().isEmpty()) << ModelChecks::complaints().join('\n').toStdString();

    // A folder filling a share per event-loop turn, as the file system model hands on its lister's
    // batches: its pieces grow with the rows shown, so the folder's rows after each insert (the rows
    // a view lays out again) add up to a few times the folder, not to its square over the share.
    constexpr int SHARE = ProxyView_FS_Model::ROWS_PER_TURN / 2;
    constexpr int SHARES = 32;
    constexpr int FILLED = SHARE * SHARES;
    QStandardItemModel filling(0, 1);
    ListProxy growing;
    growing.setSourceModel(&filling);
    growing.sort(0, Qt::DescendingOrder);
    growing.rowCount();
    long long laidOut = 0;
    int pieces = 0;
    int handed = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (handed == SHARES)
            return;
        QList<QStandardItem*> share;
        for (int k = 0; k < SHARE; ++k)
            share << new QStandardItem(
                QStringLiteral("g%1").arg(((handed * SHARE + k) * 7919) % FILLED, 6, 10, QLatin1Char('0')));
        filling.invisibleRootItem()->appendRows(share);
        ++handed;
    });
    QObject::connect(&growing, &QAbstractItemModel::rowsInserted, [&] {
        ++pieces;
        laidOut += growing.rowCount();
    });
    turn.start();
    ASSERT_TRUE(orvtest::processUntil([&] { return growing.rowCount() == FILLED; })) << growing.rowCount();
    turn.stop();
    EXPECT_LE(laidOut, 8LL * FILLED) << pieces << " pieces"; // a piece per share: 16 times
    for (int p = 0; p < FILLED; ++p)
        ASSERT_EQ(growing.index(p, 0).data().toString(), QStringLiteral("g%1").arg(p, 6, 10, QLatin1Char('0'))) << p;
}
