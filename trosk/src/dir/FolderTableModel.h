#ifndef TROSKAR_FOLDERTABLEMODEL_H
#define TROSKAR_FOLDERTABLEMODEL_H

#include "dir/FolderListing.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <memory>

namespace troskar {

// The rows of the folder table over a finished listing: name (with the entry's icon), size and
// date. Cells are made when the view asks for them; a new listing is swapped in as a whole.
class FolderTableModel : public QAbstractTableModel
{
public:
    enum Column { COLUMN_NAME = 0, COLUMN_SIZE = 1, COLUMN_DATE = 2, COLUMNS = 3 };

    explicit FolderTableModel(QObject* parent = nullptr);
    ~FolderTableModel() override;

    // the rows of the listing replace the model's (null: no rows)
    void setListing(std::shared_ptr<const FolderListing> listing);
    const std::shared_ptr<const FolderListing>& listing() const { return shown; }
    void setHeaders(const QStringList& titles);
    // the down (descending) or up arrow on the column, no arrow elsewhere
    void setSortIndicator(int column, bool descending);
    // the entry of a row, an empty one outside the rows
    QFileInfo entry(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QIcon iconOf(int row) const;

    std::shared_ptr<const FolderListing> shown;
    QStringList headers;
    int sortColumn = -1;
    bool sortDescending = false;
    // the icons of the rows painted lately (an icon looks at the file)
    mutable QHash<int, QIcon> icons;
};

} // namespace troskar

#endif
