#ifndef ORV_LUMEX_FOLDERLISTERQUEUE_P_H
#define ORV_LUMEX_FOLDERLISTERQUEUE_P_H

#include <orv/Disposer.h>

#include <QFileInfo>
#include <QMetaMethod>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <deque>
#include <functional>

class QFileSystemModel;

namespace orv {

// Stands between a QFileSystemModel and its lister thread: the lister's signals (a folder's
// entries, its new list of names, a resolved name, a folder loaded) come here in the order sent
// and go on to the model in that order, a bounded piece per event-loop turn. A batch of entries is
// handed over in pieces of at most `entriesPerTurn`; a turn stops early once `msPerTurn` are spent.
// "directoryLoaded" of a folder is emitted by the model after all its entries are in. A folder's new
// list of names, which the model sorts to find the entries no longer there, is not handed over when
// `holdsOnly` tells that the model holds none but these names; the names are looked up a piece per
// turn too (NAMES_PER_ENTRY to an entry's share of the turn). Dies with the model: nothing posted
// reaches a model that is gone.
class FolderListerQueue : public QObject
{
    Q_OBJECT

public:
    // Looks the names from..to-1 up among the entries the model holds for the folder, adding the
    // ones held to found; false once an entry held is known not to be among the names (at the last
    // piece: found short of the entries held).
    using HoldsOnly =
        std::function<bool(const QString& folder, const QStringList& names, int from, int to, int& found)>;
    // names looked up for one entry handed
    static constexpr int NAMES_PER_ENTRY = 8;
    // entries and names of an item freed off the GUI thread from this many on
    static constexpr int FREED_ALONE = 4096;

    FolderListerQueue(QFileSystemModel* model, int entriesPerTurn, int msPerTurn, HoldsOnly holdsOnly);
    ~FolderListerQueue() override;

    // Routes the lister's signals through the queue; false (and the model left as it was) when the
    // lister's signals do not reach the model the way this queue expects.
    bool attach(QObject* lister);

    // A new list of names that the model would sort to drop entries is offered here first; true:
    // taken, the model is not given it.
    void setListTaker(std::function<bool(const QString& folder)> taker) { listTaker = std::move(taker); }

private slots:
    void onUpdates(const QString& folder, const QVector<QPair<QString, QFileInfo>>& entries);
    void onNewList(const QString& folder, const QStringList& names);
    void onResolved(const QString& name, const QString& resolved);
    void onLoaded(const QString& folder);

private:
    enum class Kind { Updates, NewList, Resolved, Loaded };
    struct Item
    {
        Kind kind;
        QString path;
        QVector<QPair<QString, QFileInfo>> entries; // Updates
        int handed = 0;                             // Updates: entries handed already
        QStringList names;                          // NewList
        QString resolved;                           // Resolved
        int looked = 0;                             // NewList: names looked up already
        int found = 0;                              // NewList: names among the entries held
    };

    void add(Item item);
    void runTurn();
    // hands up to `most` entries of the item; true when all of them are handed
    bool handEntries(Item& item, int most);
    void handWhole(const Item& item);
    // a large list of the item goes to be freed off this thread
    void release(Item& item);
    void handNames(const Item& item);
    // looks up to `most` names of the item up; true when all are looked up or the list must go to
    // the model (then `item.looked` is -1)
    bool lookUpNames(Item& item, int most);

    QFileSystemModel* model;
    const int entriesPerTurn;
    const int msPerTurn;
    const HoldsOnly holdsOnly;
    std::function<bool(const QString&)> listTaker;
    QObject* lister = nullptr;
    QMetaMethod fileSystemChanged;
    QMetaMethod directoryChanged;
    QMetaMethod resolvedName;
    std::deque<Item> items;
    QTimer turn;
    bool running = false;
    Disposer disposer;
};

} // namespace orv

#endif
