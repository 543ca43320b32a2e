/*
 * Builds the parts of a list editor inside a panel handed in by the caller: the view, a column of
 * image buttons and the OK/Cancel row. The functions that add a part also return it, so the caller
 * can go on filling it. The buttons themselves come from ListViewTools, and their clicks run the
 * callbacks passed in.
 */
#include "ListEditorPanels.h"

#include "ListViewTools.h"

#include <orv/ErrorHandling.h>
#include <orv/lumex/XListView.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XTools.h>

#include <QBoxLayout>
#include <QPushButton>

namespace troskar {

namespace ListEditorPanels {

orv::XListView* addListView(orv::XPanel* into, QAbstractItemModel* model, const QString& objectName, int minWidth)
{
    auto* view = into->add(new orv::XListView(), true);
    view->setObjectName(objectName);
    if (minWidth > 0)
        view->setMinimumWidth(minWidth);
    view->set_args(model);
    return view;
}

orv::XPanel* addButtonColumn(orv::XPanel* into, bool sunken)
{
    orv::XPanel* column = into->createPanelVertical(false);
    if (sunken)
        column->setSunken();
    return column;
}

// The stretch goes in just before the last button: with three buttons, two sit at the top and the
// third at the bottom. A single button also lands at the bottom, and an empty list gets no
// stretch.
orv::XPanel* addButtonColumn(orv::XPanel* into, bool sunken, const std::vector<ImageButton>& buttons)
{
    orv::XPanel* column = addButtonColumn(into, sunken);
    QBoxLayout* box = boxOf(column);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ImageButton& b = buttons[i];
        if (i + 1 == buttons.size())
            box->addStretch(1);
        ListViewTools::addImageButton(box, column, b.image, b.toolTip, b.objectName, b.onClick);
    }
    return column;
}

QBoxLayout* boxOf(orv::XPanel* panel)
{
    // The cast gives null both for a panel without a layout and for one whose layout is not a box;
    // either is reported as fatal.
    auto* box = qobject_cast<QBoxLayout*>(panel->panelLayout());
    if (box == nullptr)
        ORV_FATAL_NULL(QStringLiteral("box == NULL"));
    return box;
}

orv::XPanel* addOkCancelRow(orv::XPanel* into, const std::function<void()>& onOk, const std::function<void()>& onCancel)
{
    orv::XPanel* row = into->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    QPushButton* ok = ListViewTools::textButton(row, orv::xt(QStringLiteral("OK")),
                                                QStringLiteral(":/res/icons/apply-ok.svg"), QStringLiteral("btOK"));
    QPushButton* cancel =
        ListViewTools::textButton(row, orv::xt(QStringLiteral("Cancel")),
                                  QStringLiteral(":/res/icons/apply-cancel.svg"), QStringLiteral("btCancel"));
    // The row is the context object, so both connections end when it is destroyed.
    QObject::connect(ok, &QPushButton::clicked, row, onOk);
    QObject::connect(cancel, &QPushButton::clicked, row, onCancel);
    row->add(ok, false);
    row->add(cancel, false);
    boxOf(row)->addStretch(1);
    return row;
}

} // namespace ListEditorPanels

} // namespace troskar
