#ifndef TROSKAR_FILERESULTMODEL_H
#define TROSKAR_FILERESULTMODEL_H

#include <dadi/FileResult.h>

#include <QFileInfo>
#include <QStandardItemModel>

#include <cstddef>
#include <memory>
#include <vector>

namespace troskar {

class FileResultModelPrivate;
class FileResultSort;

// Rows of the result table: FileResults of a content search (full mode) or plain files
// (basic mode). Cells are read from the list on demand and the rows are the list's; the standard
// model holds only the header labels and their columns (a standard model's rows take a pointer a
// cell: 40 MB for a million files). Sort keys and icons are cached, so neither sorting nor
// painting asks the file system again.
class FileResultModel : public QStandardItemModel
{
public:
    enum Column { COLUMN_NAME = 0, COLUMN_SIZE = 1, COLUMN_DATE = 2, COLUMN_HITS = 3, COLUMN_PATH = 4 };
    static constexpr int COLUMN_COUNT = 5;

    explicit FileResultModel(QObject* parent = nullptr);
    ~FileResultModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // the rows of the current list; the columns are the header labels'
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

    // Full mode; takes the results over (the caller's vector is left empty); views are reset.
    void set_results(std::vector<FileResult>&& results);
    // Full mode: adds results after those of the list (taken over); the sort keys are built
    // anew at the next sort, and views learn of the rows through refreshAll().
    void append_results(std::vector<FileResult>&& results);
    // Basic mode; takes the files over; views are reset. Each of the two frees the other mode's list.
    // keys: a sorter that has sorted these files already (off the GUI thread): its keys are taken,
    // and a sort by its column is then one pass
    void set_file_infos(std::vector<QFileInfo>&& files, FileResultSort* keys = nullptr);

    // Frees a list of results off the calling thread (the caller's vector is left empty).
    void dispose(std::vector<FileResult>&& results);

    bool isBasicMode() const;
    // Entries of the current list.
    std::size_t size() const;
    // Entries held in both modes: a list that another took the place of is freed, so these
    // are those of the current list.
    std::size_t held() const;

    const FileResult& fileResultFromRow(int row) const;
    QFileInfo fromRow(int row) const;
    // The hits of all full-mode rows.
    unsigned long long hits() const;

    void refreshAll();
    // Sorts the current list by a column; views learn of it through refreshAll().
    void sort_column(int column, bool ascending);

    // Calls made to the icon provider so far (one per kind of file).
    static std::size_t iconLookups();

private:
    std::unique_ptr<FileResultModelPrivate> d;
};

} // namespace troskar

#endif
