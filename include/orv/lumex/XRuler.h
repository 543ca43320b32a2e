#ifndef ORV_LUMEX_XRULER_H
#define ORV_LUMEX_XRULER_H

#include <orv/lumex/XListView.h>

#include <QAbstractListModel>
#include <QVariant>

#include <functional>

namespace orv {

class XRuler;

// One row per row of the followed list view: its 1-based number, or the creator's text.
class ORV_LUMEX_EXPORT XRulerListModel : public QAbstractListModel
{
public:
    explicit XRulerListModel(XRuler* ruler);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void reset_model();
    void set_row_count_creator(std::function<QVariant(int)> creator);
    void setRowCount(int count) { m_rowCount = count; }

private:
    XRuler* m_ruler;
    int m_rowCount = 0;
    std::function<QVariant(int)> m_creator;
};

// The column of line numbers left of a list view; scrolls in step with it.
class ORV_LUMEX_EXPORT XRuler : public XListView
{
public:
    XRuler();
    ~XRuler() override;

    void setListView(XListView* view);
    XListView* listView() const { return m_listView; }
    // Takes the row count and the font of the followed view and fits the width to the numbers.
    void checkWidth();
    void setRowCount(int count);
    int rowCount() const;
    void set_row_count_creator(std::function<QVariant(int)> creator);
    XRuler* set_args(int) { return this; }
    XRulerListModel& rulerModel() { return m_model; }

protected:
    void wheelEvent(QWheelEvent*) override {}

private:
    XRulerListModel m_model;
    XListView* m_listView = nullptr;
};

} // namespace orv

#endif
