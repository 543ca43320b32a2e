/*
 * Logs a model's rows as an indented tree, parents before their children. dump checks the model
 * once, and recurse_dump relies on that.
 */
#include <orv/lumex/QModelHelper.h>

#include <orv/Log.h>
#include <orv/QtTextForms.h>

#include <QAbstractItemModel>

namespace orv {

void QModelHelper::dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent)
{
    logDebug("QModelHelper::dumpAbstractModel");
    if (!model) {
        logDebug("QModelHelper::dumpAbstractModel, model == nullptr");
        return;
    }
    // Called with indent 0, top rows are logged at 4 and their children at 8.
    recurse_dump(indent + 4, model, parent);
    logDebug("QModelHelper::~dumpAbstractModel");
}

void QModelHelper::recurse_dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent)
{
    if (model->rowCount(parent) == 0)
        return;
    for (int i = 0; i < model->rowCount(parent); ++i) {
        // Follows column 0 alone; other columns and rows not yet fetched are left out.
        const QModelIndex index = model->index(i, 0, parent);
        logDebug(indent, "name: '$'", qt::toString(model->data(index, Qt::DisplayRole)));
        if (model->hasChildren(index))
            recurse_dump(indent + 4, model, index);
    }
}

} // namespace orv
