/*
 * Serves a shared, read-only folder listing to a view, making each cell's text and icon only when
 * the view asks for it. A new listing replaces the old one as a whole, within a model reset. The
 * sort column and direction kept here choose the header arrow and nothing else: the rows appear in
 * the order the listing holds them. Without a listing the model has no rows.
 */
#include "dir/FolderTableModel.h"

#include <orv/StringTools.h>

#include <QFileIconProvider>

#include <utility>

namespace troskar {

namespace {

// the icons of this many rows are kept; the view asks for the rows in sight again and again
constexpr int MOST_ICONS_KEPT = 1024;

QFileIconProvider& folderIconProvider()
{
    static QFileIconProvider provider;
    return provider;
}

} // namespace

FolderTableModel::FolderTableModel(QObject* parent) : QAbstractTableModel(parent) {}

FolderTableModel::~FolderTableModel() = default;

void FolderTableModel::setListing(std::shared_ptr<const FolderListing> listing)
{
    beginResetModel();
    shown = std::move(listing);
    // Icons are kept by row number, so those of the old listing would otherwise appear beside
    // other names.
    icons.clear();
    endResetModel();
}

void FolderTableModel::setHeaders(const QStringList& titles)
{
    headers = titles;
    emit headerDataChanged(Qt::Horizontal, 0, COLUMNS - 1);
}

void FolderTableModel::setSortIndicator(int column, bool descending)
{
    sortColumn = column;
    sortDescending = descending;
    // The whole header is announced because the arrow may leave one column and appear on another.
    emit headerDataChanged(Qt::Horizontal, 0, COLUMNS - 1);
}

// A row out of range, such as the -1 of an invalid index, gives an empty QFileInfo.
QFileInfo FolderTableModel::entry(int row) const
{
    if (!shown || row < 0 || row >= shown->count())
        return QFileInfo();
    return shown->fileInfo(row);
}

int FolderTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() || !shown ? 0 : shown->count();
}

int FolderTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COLUMNS;
}

// Relies on data() having checked the listing and the row before the call.
QIcon FolderTableModel::iconOf(int row) const
{
    const auto found = icons.constFind(row);
    if (found != icons.constEnd())
        return *found;
    // A full cache is emptied at once, with no order of use to maintain: when 1024 icons are held,
    // the next new row is stored alone and the rows in sight are fetched again as they are
    // painted.
    if (icons.size() >= MOST_ICONS_KEPT)
        icons.clear();
    const QIcon icon = folderIconProvider().icon(shown->fileInfo(row));
    icons.insert(row, icon);
    return icon;
}

QVariant FolderTableModel::data(const QModelIndex& index, int role) const
{
    if (!shown || !index.isValid() || index.row() >= shown->count())
        return QVariant();
    const int row = index.row();
    const FolderListing::Entry& e = shown->at(row);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == COLUMN_NAME)
            return shown->nameString(row);
        if (index.column() == COLUMN_SIZE)
            return orv::format1000(e.size);
        return FolderListing::dateText(e.modifiedMs);
    case Qt::DecorationRole:
        return index.column() == COLUMN_NAME ? QVariant(iconOf(row)) : QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>((index.column() == COLUMN_NAME ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant FolderTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= COLUMNS)
        return QVariant();
    // A column without a title shows its number counted from 1: with one title set, section 1
    // shows "2".
    if (role == Qt::DisplayRole)
        return section < headers.size() ? headers.at(section) : QString::number(section + 1);
    if (role == Qt::DecorationRole && section == sortColumn) {
        // made once per process and never freed: they may outlive the application object
        static const QIcon* down = new QIcon(QStringLiteral(":/res/icons/arrow-down.png"));
        static const QIcon* up = new QIcon(QStringLiteral(":/res/icons/arrow-up.png"));
        return sortDescending ? *down : *up;
    }
    return QVariant();
}

Qt::ItemFlags FolderTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace troskar
