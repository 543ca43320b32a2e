/*
 * Declares a list model over its own string list, which the editor changes row by row and finally
 * reads back through entries().
 */
#ifndef TROSKAR_LISTMODELHISTORY_H
#define TROSKAR_LISTMODELHISTORY_H

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace troskar {

// The entries of one search history, edited on a copy.
class ListModelHistory : public QAbstractListModel
{
public:
    explicit ListModelHistory(const QStringList& entries);
    ~ListModelHistory() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Reflects later edits as long as it is held as a reference; a QStringList copy keeps the
    // present state.
    const QStringList& entries() const { return m_entries; }
    QString hist_at(int row) const;
    void set_hist_at(int row, const QString& text);
    void swap(int row1, int row2);
    void remove_at(int row);
    void remove_all();

private:
    QStringList m_entries;
};

} // namespace troskar

#endif
