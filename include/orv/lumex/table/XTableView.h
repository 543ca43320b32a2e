#ifndef ORV_LUMEX_TABLE_XTABLEVIEW_H
#define ORV_LUMEX_TABLE_XTABLEVIEW_H

#include <orv/lumex/lumex_export.h>

#include <QTableView>

namespace orv {

// The plain table view base of the framework.
class ORV_LUMEX_EXPORT XTableView : public QTableView
{
public:
    XTableView();
    ~XTableView() override;
};

} // namespace orv

#endif
