#ifndef ORV_LUMEX_QMODELHELPER_H
#define ORV_LUMEX_QMODELHELPER_H

#include <orv/lumex/lumex_export.h>

#include <QModelIndex>

class QAbstractItemModel;

namespace orv {

// Writes the rows of an item model (column 0, recursively) to the log.
class ORV_LUMEX_EXPORT QModelHelper
{
public:
    static void dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent);
    static void recurse_dump(unsigned int indent, QAbstractItemModel* model, QModelIndex parent);
};

} // namespace orv

#endif
