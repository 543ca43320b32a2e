#ifndef TROSKAR_LISTMODELPROGRAMS_H
#define TROSKAR_LISTMODELPROGRAMS_H

#include "XApp.h"

#include <QAbstractListModel>

#include <vector>

namespace troskar {

// The working list of the applications editor: copies of the records.
class ListModelPrograms : public QAbstractListModel
{
public:
    explicit ListModelPrograms(const orv::XTree& tree);
    ~ListModelPrograms() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    XApp app_at(int row) const;
    void set_app_at(int row, const XApp& app);
    bool containsName(const QString& name) const;
    // a name no record has: the trailing number counted up with three digits ("notepad001")
    QString copyName(const QString& name) const;
    void newApp(int row);
    void copyApp(int row);
    void delete_row(int row);
    void delete_all();
    void swap(int row1, int row2);
    orv::XTree to_tree() const;
    void set_tree(const orv::XTree& tree);
    void refresh();

private:
    std::vector<XApp> m_apps;
};

} // namespace troskar

#endif
