/*
 * Gives the list editors their row selection, row colours and buttons. The row functions work
 * through the view's selection model and use -1 for "no row", so their results can be passed on
 * without a check of the view. The button functions create a button with a parent, but only those
 * that take a layout also place it.
 */
#include "ListViewTools.h"

#include "gui/IconPath.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBoxLayout>
#include <QFile>
#include <QIcon>
#include <QItemSelectionModel>
#include <QListView>
#include <QPalette>
#include <QPushButton>

#include <orv/lumex/XButton.h>
#include <orv/lumex/XTools.h>

namespace troskar {

namespace ListViewTools {

// Asks for selected rows, unlike currentRow(), which follows the current index; the two can
// differ, as a row can be current without being selected.
int selectedRow(const QListView* view)
{
    const QItemSelectionModel* sel = view ? view->selectionModel() : nullptr;
    if (sel == nullptr)
        return -1;
    // With several rows selected, the first one in the selection model's list is returned.
    const QModelIndexList rows = sel->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void selectRow(QListView* view, int row)
{
    if (view == nullptr || view->model() == nullptr || view->selectionModel() == nullptr)
        return;
    // Covers the empty list too: with no rows even row 0 is refused, so callers may pass -1 or a
    // row just removed from the end.
    if (row < 0 || row >= view->model()->rowCount())
        return;
    const QModelIndex index = view->model()->index(row, 0);
    // ClearAndSelect drops the earlier selection, so exactly this row is selected and current.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

int currentRow(const QListView* view)
{
    const QItemSelectionModel* sel = view ? view->selectionModel() : nullptr;
    if (sel == nullptr)
        return -1;
    const QModelIndex index = sel->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QBrush rowBrush(int row)
{
    const QPalette palette = QApplication::palette();
    // Even rows get the alternate colour and odd rows the base colour: row 0 AlternateBase, row 1
    // Base.
    return palette.brush(palette.currentColorGroup(), row % 2 == 0 ? QPalette::AlternateBase : QPalette::Base);
}

QIcon iconIfPresent(const QString& path)
{
    // the program's icons may be missing (a build without them): no icon then, and no warning
    return !path.isEmpty() && QFile::exists(path) ? QIcon(path) : QIcon();
}

QPushButton* addImageButton(QBoxLayout* into, QWidget* parent, const char* image, const char* toolTip,
                            const char* objectName, const std::function<void()>& onClick)
{
    // The C strings are read as Latin-1, and the tool tip is translated here, so callers pass the
    // untranslated text.
    QPushButton* b = imageButton(parent, QString::fromLatin1(image), orv::xt(QString::fromLatin1(toolTip)),
                                 QString::fromLatin1(objectName));
    // With the parent as context, the callback is no longer called once the parent is destroyed.
    QObject::connect(b, &QPushButton::clicked, parent, onClick);
    into->addWidget(b);
    return b;
}

QPushButton* imageButton(QWidget* parent, const QString& image, const QString& toolTip, const QString& objectName)
{
    auto* button = new orv::XButton();
    button->setParent(parent);
    // The image name goes through iconPath() first, whereas textButton() takes a complete path.
    button->setIcon(iconIfPresent(iconPath(image)));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    button->setObjectName(objectName);
    return button;
}

QPushButton* textButton(QWidget* parent, const QString& text, const QString& image, const QString& objectName)
{
    auto* button = new orv::XButton(text);
    button->setParent(parent);
    button->setIcon(iconIfPresent(image));
    button->setObjectName(objectName);
    return button;
}

void addOkCancelRow(QBoxLayout* into, QWidget* parent, const std::function<void()>& onOk,
                    const std::function<void()>& onCancel)
{
    auto* row = new QHBoxLayout;
    QPushButton* ok = textButton(parent, orv::xt(QStringLiteral("OK")), QStringLiteral(":/res/icons/apply-ok.svg"),
                                 QStringLiteral("btOK"));
    QPushButton* cancel = textButton(parent, orv::xt(QStringLiteral("Cancel")),
                                     QStringLiteral(":/res/icons/apply-cancel.svg"), QStringLiteral("btCancel"));
    QObject::connect(ok, &QPushButton::clicked, parent, onOk);
    QObject::connect(cancel, &QPushButton::clicked, parent, onCancel);
    row->addWidget(ok);
    row->addWidget(cancel);
    // The stretch after the buttons takes up the spare width and keeps them at the left.
    row->addStretch(1);
    into->addLayout(row);
}

} // namespace ListViewTools

} // namespace troskar
