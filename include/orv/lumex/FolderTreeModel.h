#ifndef ORV_LUMEX_FOLDERTREEMODEL_H
#define ORV_LUMEX_FOLDERTREEMODEL_H

#include <orv/lumex/lumex_export.h>

#include <QFileInfo>
#include <QFileSystemModel>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class FolderListerQueue;

// The file system model of the folder tree. Its rows stay in the order they were listed: the
// proxy in front of it sorts them. (The model's own sort, run after every batch of a folder being
// listed, compares every name of the folder with a collator each time.)
// The entries its lister thread sends (tens of thousands at once for a large folder) are taken at
// most ENTRIES_PER_TURN per event-loop turn, a turn ending early after MS_PER_TURN; whatever the
// lister sends keeps its order, and directoryLoaded() of a folder comes after all its rows. A
// folder's new list of names is looked up among the entries held a piece per turn as well, and
// reaches the model only when an entry held is not among them.
class ORV_LUMEX_EXPORT FolderTreeModel : public QFileSystemModel
{
public:
    // the most entries of the lister taken in one event-loop turn
    static constexpr int ENTRIES_PER_TURN = 4096;
    // a turn takes no further entries once this many milliseconds are spent
    static constexpr int MS_PER_TURN = 20;

    FolderTreeModel();
    ~FolderTreeModel() override;

    // Sets the filter and lets the model's next own sort run: that sort is what shows and hides
    // the rows of the folders listed already.
    void setEntryFilter(QDir::Filters filters);

    // The index of a shown entry from its row and its index's internal pointer, without the
    // look-up by name that index() makes. The entry must be in that row.
    QModelIndex entryIndex(int row, int column, void* entry) const { return createIndex(row, column, entry); }

    // nothing, but after a filter change: the order of the source rows is not shown
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // lists the folder, noting it filling until it is reported loaded
    void fetchMore(const QModelIndex& parent) override;
    // the folder's listing was asked for and the folder is not reported loaded yet
    bool isFilling(const QString& folder) const { return filling.contains(folder); }

    // whether the lister's entries go through the bounded queue (false: Qt's own way, one batch
    // per call, after a mismatch with the Qt the program was built with was logged)
    bool takesEntriesInPieces() const;

    // The names of a listed folder's shown entries by row, shared with the model: nothing is
    // copied until one of the two changes. False when the folder is not listed.
    bool shownNames(const QString& folder, QList<QString>& out) const;
    // Removes shown entries of a folder, each given with the row shownNames() had it at (rows only
    // move up as rows before them go; a name found elsewhere is looked for in one pass). The model
    // tells them in runs; a listener of the batch is told of all of them before the first run and
    // once after the last. Returns the number removed.
    int removeEntries(const QString& folder, const QVector<QPair<int, QString>>& gone);
    // Adds the entries of a folder that it does not show yet, at once: the caller hands a large
    // number in pieces. Returns the number added.
    int addEntries(const QString& folder, const QVector<QPair<QString, QFileInfo>>& entries);

    // the rows (sorted) of one parent about to go in a batch, and the end of the batch
    using BatchGoing = std::function<void(const QModelIndex& parent, const std::vector<int>& rows)>;
    using BatchGone = std::function<void()>;
    void setBatchListener(BatchGoing going, BatchGone gone);

    // A listing's list of names that would drop entries the folder holds (entries come since the
    // listing read the folder) is offered here first; true: taken, the model keeps its rows.
    void setStaleListTaker(std::function<bool(const QString& folder)> taker);

private:
    // Looks the names from..to-1 up among the entries held for the folder, adding the ones held to
    // found; false once an entry held is known not to be among the names (at the last piece: found
    // short of the entries held) or the folder is not known.
    bool holdsOnly(const QString& folder, const QStringList& names, int from, int to, int& found) const;
    // Points the persistent indexes of the folder's entries at fromRow and after at the entries
    // now at their rows (folderNode: the folder's node in the model).
    void repointPersistent(const void* folderNode, const QModelIndex& parent, int fromRow);

    bool filterChanged = false;
    QSet<QString> filling;
    std::unique_ptr<FolderListerQueue> listerQueue;
    BatchGoing batchGoing;
    BatchGone batchGone;
};

} // namespace orv

#endif
