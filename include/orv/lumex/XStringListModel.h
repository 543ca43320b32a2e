/*
 * Abstract base between Qt's list model interface and concrete line sources, which must still
 * supply rowCount() and longestLine().
 */
#ifndef ORV_LUMEX_XSTRINGLISTMODEL_H
#define ORV_LUMEX_XSTRINGLISTMODEL_H

#include <orv/lumex/lumex_export.h>

#include <QAbstractListModel>
#include <QString>

namespace orv {

// A list model that delivers one string per row.
class ORV_LUMEX_EXPORT XStringListModel : public QAbstractListModel
{
public:
    XStringListModel();

    // Qt's default for role is not repeated, so calls through this type must pass one.
    QVariant data(const QModelIndex& index, int role) const override;

    virtual QString stringAtRow(int row) const;
    virtual void setLongestLine(unsigned int len);
    virtual unsigned int longestLine() const = 0;
    virtual quint64 memSize() const;
    virtual bool isWrappedUTF8Extended() const;
};

} // namespace orv

#endif
