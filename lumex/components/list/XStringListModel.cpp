#include <orv/lumex/XStringListModel.h>

namespace orv {

namespace {
const QVariant& emptyVariant()
{
    static const QVariant empty;
    return empty;
}
} // namespace

XStringListModel::XStringListModel() : QAbstractListModel(nullptr) {}

QVariant XStringListModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.row() >= 0 && index.row() < rowCount() && role == Qt::DisplayRole)
        return QVariant(stringAtRow(index.row()));
    return emptyVariant();
}

QString XStringListModel::stringAtRow(int row) const
{
    return QStringLiteral("some string:%1").arg(row);
}

void XStringListModel::setLongestLine(unsigned int) {}

quint64 XStringListModel::memSize() const
{
    return 0;
}

bool XStringListModel::isWrappedUTF8Extended() const
{
    return false;
}

} // namespace orv
