#ifndef TROSKAR_DIAHISTORY_H
#define TROSKAR_DIAHISTORY_H

#include <orv/lumex/XDialog.h>

#include "ListEditorRows.h"

#include <QStringList>

#include <utility>

namespace orv {
class XListView;
}

namespace troskar {

class ListModelHistory;

// "History Editor": reorders, edits and deletes the entries of one search history.
class DiaHistory : public orv::XDialog
{
public:
    explicit DiaHistory(QWidget* parent = nullptr);
    ~DiaHistory() override;

    // Runs the dialog modally on a copy of the list: (the edited list, true) when accepted,
    // (an empty list, false) otherwise. The widget is the caller's; the dialog has no parent.
    static std::pair<QStringList, bool> edit_history(QWidget* caller, const QStringList& list);

    void setup(const QStringList& list);

    orv::XListView* listView() const { return m_listView; }
    ListModelHistory* model() const { return m_model; }

    void on_move_up();
    void on_move_down();
    void on_edit();
    void on_delete();
    void on_delete_all();

private:
    orv::XListView* m_listView = nullptr;
    ListModelHistory* m_model = nullptr;
    ListEditorRows m_rows;
};

} // namespace troskar

#endif
