/*
 * Buffers what a lister reports and passes it to a file system model in small helpings. attach
 * takes four signal routes away from the model and points them at the queue, whose slots do no
 * more than append an item through add. A zero timer then calls runTurn, which works from the
 * front of the deque, so an item that is only partly handed stays there and holds back those
 * behind it. Three kinds of item reach the model by invoking its slots through the meta-object,
 * the fourth by emitting its signal.
 */
#include "FolderListerQueue_p.h"

#include <orv/Log.h>

#include <QElapsedTimer>
#include <QFileSystemModel>

#include <algorithm>
#include <iterator>
#include <utility>

namespace orv {

namespace {

// The lister's signals and the model's own receivers of them, as QFileSystemModel connects them.
struct Route
{
    const char* signal;
    const char* modelReceiver; // a slot, or a signal the model forwards
    const char* queueSlot;
};

const Route ROUTES[] = {
    {SIGNAL(updates(QString, QVector<QPair<QString, QFileInfo>>)),
     SLOT(_q_fileSystemChanged(QString, QVector<QPair<QString, QFileInfo>>)),
     SLOT(onUpdates(QString, QVector<QPair<QString, QFileInfo>>))},
    {SIGNAL(newListOfFiles(QString, QStringList)), SLOT(_q_directoryChanged(QString, QStringList)),
     SLOT(onNewList(QString, QStringList))},
    {SIGNAL(nameResolved(QString, QString)), SLOT(_q_resolvedName(QString, QString)),
     SLOT(onResolved(QString, QString))},
    {SIGNAL(directoryLoaded(QString)), SIGNAL(directoryLoaded(QString)), SLOT(onLoaded(QString))},
};

// A slot that is not found gives index -1, for which method() returns an invalid QMetaMethod;
// attach tests for that before it touches a connection.
QMetaMethod modelSlot(const QObject* model, const char* signature)
{
    const QMetaObject* meta = model->metaObject();
    return meta->method(meta->indexOfSlot(QMetaObject::normalizedSignature(signature).constData()));
}

} // namespace

// The entry budget is raised to at least 1, since with 0 a batch would never get any further.
FolderListerQueue::FolderListerQueue(QFileSystemModel* m, int entries, int ms, HoldsOnly only)
    : model(m), entriesPerTurn(std::max(1, entries)), msPerTurn(ms), holdsOnly(std::move(only))
{
    turn.setObjectName(QStringLiteral("orv.folderListerTurn"));
    turn.setSingleShot(true);
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, &FolderListerQueue::runTurn);
}

FolderListerQueue::~FolderListerQueue() = default;

bool FolderListerQueue::attach(QObject* from)
{
    if (!from || lister)
        return false;
    fileSystemChanged = modelSlot(model, "_q_fileSystemChanged(QString,QVector<QPair<QString,QFileInfo> >)");
    directoryChanged = modelSlot(model, "_q_directoryChanged(QString,QStringList)");
    resolvedName = modelSlot(model, "_q_resolvedName(QString,QString)");
    if (!fileSystemChanged.isValid() || !directoryChanged.isValid() || !resolvedName.isValid())
        return false;
    // every route is taken from the model, or none
    int moved = 0;
    for (const Route& r : ROUTES) {
        // disconnect returns false when there was no such connection, so a route wired differently
        // stops the move before anything of it has changed.
        if (!QObject::disconnect(from, r.signal, model, r.modelReceiver))
            break;
        // This route is not counted in moved yet, so the loop that undoes the others would miss
        // it; its old connection is put back here.
        if (!connect(from, r.signal, this, r.queueSlot)) {
            connect(from, r.signal, model, r.modelReceiver);
            break;
        }
        ++moved;
    }
    if (moved == static_cast<int>(std::size(ROUTES))) {
        lister = from;
        return true;
    }
    for (int k = 0; k < moved; ++k) {
        QObject::disconnect(from, ROUTES[k].signal, this, ROUTES[k].queueSlot);
        connect(from, ROUTES[k].signal, model, ROUTES[k].modelReceiver);
    }
    return false;
}

void FolderListerQueue::onUpdates(const QString& folder, const QVector<QPair<QString, QFileInfo>>& entries)
{
    add(Item{Kind::Updates, folder, entries, 0, {}, {}, 0, 0});
}

void FolderListerQueue::onNewList(const QString& folder, const QStringList& names)
{
    add(Item{Kind::NewList, folder, {}, 0, names, {}, 0, 0});
}

void FolderListerQueue::onResolved(const QString& name, const QString& resolved)
{
    add(Item{Kind::Resolved, name, {}, 0, {}, resolved, 0, 0});
}

void FolderListerQueue::onLoaded(const QString& folder)
{
    add(Item{Kind::Loaded, folder, {}, 0, {}, {}, 0, 0});
}

void FolderListerQueue::add(Item item)
{
    // runTurn may be holding a reference to the front item while the model's reaction adds
    // another; push_back on a deque leaves references to its elements valid.
    items.push_back(std::move(item));
    // handed in a turn of its own: a turn may just have run in this pass of the event loop
    if (!running && !turn.isActive())
        turn.start();
}

void FolderListerQueue::runTurn()
{
    // Handing to the model may run an event loop that fires the timer again; a nested turn would
    // hand items out of order.
    if (running)
        return;
    running = true;
    QElapsedTimer clock;
    clock.start();
    int left = entriesPerTurn;
    bool handedAny = false;
    while (!items.empty()) {
        // The first item is handed whatever the clock says, so even a time budget of 0 makes
        // progress.
        if (handedAny && (left == 0 || clock.hasExpired(msPerTurn)))
            break;
        Item& item = items.front();
        if (item.kind == Kind::Updates) {
            // With a budget of 100, a batch of 250 goes as 100, 100 and 50, and the third turn has
            // 50 left for the items behind it.
            const int n = std::min(left, item.entries.size() - item.handed);
            left -= n;
            handedAny = true;
            if (!handEntries(item, n))
                break; // the rest in a later turn
        } else if (item.kind == Kind::NewList && holdsOnly) {
            if (handedAny && left == 0)
                break;
            // With 100 entries left, up to 800 names are looked up in this piece.
            const int most = std::max(1, left) * NAMES_PER_ENTRY;
            const int before = item.looked;
            const bool done = lookUpNames(item, most);
            left = std::max(0, left - (item.looked - before + NAMES_PER_ENTRY - 1) / NAMES_PER_ENTRY);
            handedAny = true;
            if (!done)
                break; // the rest in a later turn
            // an entry held is not among the names: the model drops it its own way; else nothing to do
            if (item.looked < 0)
                handNames(item);
        } else {
            // a new list of names not looked up goes to the model, which sorts them: a large one has
            // a turn of its own
            const int weight = item.kind == Kind::NewList ? std::max(1, item.names.size()) : 1;
            // With 60 left, a list of 500 names waits for the next turn; there it comes first, is
            // handed whole and uses up the budget.
            if (handedAny && weight > left)
                break;
            // item refers to the element popped on the next line, so from here on only whole may
            // be used.
            Item whole = std::move(item);
            items.pop_front();
            left = std::max(0, left - weight);
            handedAny = true;
            handWhole(whole);
            release(whole);
            continue;
        }
        release(item);
        items.pop_front();
    }
    // add does not start the timer while a turn runs, so items that came meanwhile depend on the
    // restart below.
    running = false;
    if (!items.empty())
        turn.start();
}

bool FolderListerQueue::handEntries(Item& item, int most)
{
    const int size = item.entries.size();
    const int from = item.handed;
    // Moved on before the call: a piece the model did not take is logged and not tried again.
    item.handed = std::min(size, from + most);
    const QVector<QPair<QString, QFileInfo>> piece =
        from == 0 && item.handed == size ? item.entries : item.entries.mid(from, item.handed - from);
    // The direct call returns before piece goes out of scope, so passing its address is enough.
    // The argument is built by hand because the comma in the type would split a Q_ARG macro.
    if (!fileSystemChanged.invoke(model, Qt::DirectConnection, Q_ARG(QString, item.path),
                                  QGenericArgument("QVector<QPair<QString,QFileInfo> >", &piece)))
        logError("FolderListerQueue, $ entries of '$' did not reach the model", piece.size(), item.path);
    return item.handed == size;
}

bool FolderListerQueue::lookUpNames(Item& item, int most)
{
    const int size = item.names.size();
    const int to = std::min(size, item.looked + most);
    // item.found adds up over the pieces, so the last one can compare the total with what the
    // model holds. The -1 makes runTurn hand over the list.
    if (!holdsOnly(item.path, item.names, item.looked, to, item.found)) {
        item.looked = -1;
        return true;
    }
    item.looked = to;
    return to == size;
}

void FolderListerQueue::handNames(const Item& item)
{
    if (listTaker && listTaker(item.path))
        return;
    if (!directoryChanged.invoke(model, Qt::DirectConnection, Q_ARG(QString, item.path),
                                 Q_ARG(QStringList, item.names)))
        logError("FolderListerQueue, the list of names of '$' did not reach the model", item.path);
}

void FolderListerQueue::release(Item& item)
{
    // Call this only once the item is done with, as its lists are moved away; shorter ones are
    // freed here along with the item.
    if (item.entries.size() >= FREED_ALONE)
        disposer.dispose(std::move(item.entries));
    if (item.names.size() >= FREED_ALONE)
        disposer.dispose(std::move(item.names));
}

void FolderListerQueue::handWhole(const Item& item)
{
    switch (item.kind) {
    case Kind::NewList:
        handNames(item);
        break;
    case Kind::Resolved:
        if (!resolvedName.invoke(model, Qt::DirectConnection, Q_ARG(QString, item.path), Q_ARG(QString, item.resolved)))
            logError("FolderListerQueue, the resolved name of '$' did not reach the model", item.path);
        break;
    case Kind::Loaded:
        emit model->directoryLoaded(item.path);
        break;
    case Kind::Updates:
        break;
    }
}

} // namespace orv
