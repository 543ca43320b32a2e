#include <orv/lumex/XRuler.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/lumex/KernelGUI.h>

#include <QColor>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace orv {

namespace {

// Rows as high as the text view's rows (font height + 2), so numbers stay beside their lines.
class RulerDelegate : public QStyledItemDelegate
{
public:
    explicit RulerDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize sz = QStyledItemDelegate::sizeHint(option, index);
        sz.setHeight(QFontMetrics(option.font).height() + 2);
        return sz;
    }
};

const QVariant& emptyVariant()
{
    static const QVariant empty;
    return empty;
}
} // namespace

XRulerListModel::XRulerListModel(XRuler* ruler) : m_ruler(ruler) {}

int XRulerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant XRulerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        logDebug("XRulerListModel::data, not valid");
        return emptyVariant();
    }
    const int row = index.row();
    if (row < 0 || row >= m_rowCount) {
        logDebug("XRulerListModel::data, row:$, out of bounds ? 0 .... ", row);
        return emptyVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_creator ? m_creator(row) : QVariant(format1000(static_cast<long long>(row) + 1));
    case Qt::TextAlignmentRole:
        return QVariant(static_cast<int>(Qt::AlignRight));
    case Qt::BackgroundRole:
        return QVariant(QColor(240, 240, 240, 255));
    default:
        return emptyVariant();
    }
}

void XRulerListModel::reset_model()
{
    beginResetModel();
    endResetModel();
}

void XRulerListModel::set_row_count_creator(std::function<QVariant(int)> creator)
{
    m_creator = std::move(creator);
}

XRuler::XRuler() : m_model(this)
{
    setModel(&m_model);
    setItemDelegate(new RulerDelegate(this));
    setMaximumWidth(65);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    if (KernelGUI::isOrvStyleDark())
        setStyleSheet(QStringLiteral("QListView::item {color:white; background-color:%1; }")
                          .arg(QColor(QStringLiteral("#1d2125")).name()));
    else
        setStyleSheet(
            QStringLiteral("QListView {background-color:%1; }").arg(QColor(QStringLiteral("#efefef")).name()));
}

XRuler::~XRuler()
{
    setModel(nullptr);
}

void XRuler::setListView(XListView* view)
{
    if (m_listView != nullptr) {
        logError("XRuler::setListView, listView != nullptr, ALREADY SET !");
        return;
    }
    if (view == nullptr)
        ORV_FATAL_NULL(QStringLiteral("lView == NULL"));
    m_listView = view;
    QScrollBar* slider = verticalScrollBar();
    if (slider == nullptr)
        ORV_FATAL_NULL(QStringLiteral("slider == NULL"));
    view->listenerSliderVert += [this](int value) {
        if (QScrollBar* own = verticalScrollBar())
            own->setValue(value);
    };
}

void XRuler::checkWidth()
{
    if (m_listView == nullptr) {
        logError("XRuler::checkWidth, listView == nullptr !");
        return;
    }
    const QAbstractItemModel* followed = m_listView->model();
    if (followed == nullptr)
        return;
    m_model.setRowCount(followed->rowCount());
    setFont(m_listView->font());
    m_model.reset_model();
    const QFontMetrics fm(font());
    const QString widest = format1000(static_cast<long long>(m_model.rowCount()) + 1);
    setMaximumWidth(fm.horizontalAdvance(widest) + 10);
    update();
}

void XRuler::setRowCount(int count)
{
    m_model.setRowCount(count);
}

int XRuler::rowCount() const
{
    return m_model.rowCount();
}

void XRuler::set_row_count_creator(std::function<QVariant(int)> creator)
{
    m_model.set_row_count_creator(std::move(creator));
}

} // namespace orv
