/*
 * Keeps the application records of an editor in a vector and serves them to a Qt list view. A tree
 * is unpacked into copies by set_tree and packed again by to_tree, so edits stay in this list
 * until a caller takes the tree out. Inserting, deleting and swapping run inside a model reset,
 * after which an attached view has no current row, so a caller that wants one selects it again.
 * set_tree and set_app_at change the vector without telling the view; refresh has to follow them.
 */
#include "ListModelPrograms.h"

#include "XAppManager.h"

#include "gui/dia/ListViewTools.h"

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

namespace troskar {

ListModelPrograms::ListModelPrograms(const orv::XTree& tree)
{
    set_tree(tree);
}

ListModelPrograms::~ListModelPrograms() = default;

int ListModelPrograms::rowCount(const QModelIndex& parent) const
{
    // The list is flat: Qt asks for the children of an item with a valid parent, and there are
    // none.
    return parent.isValid() ? 0 : int(m_apps.size());
}

QVariant ListModelPrograms::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_apps[size_t(index.row())].name(false);
    if (role == Qt::BackgroundRole && !orv::XTools::isOrvStyleDark())
        return ListViewTools::rowBrush(index.row());
    return QVariant();
}

XApp ListModelPrograms::app_at(int row) const
{
    if (row < 0 || row >= rowCount()) {
        orv::logError("ListModelPrograms::app_at, row:$, range problems 0...$", row, rowCount());
        // An out-of-range row gives a default record, so a caller that must tell the two apart
        // checks the row first.
        return XApp();
    }
    return m_apps[size_t(row)];
}

void ListModelPrograms::set_app_at(int row, const XApp& app)
{
    if (row < 0 || row >= rowCount()) {
        orv::logError("ListModelPrograms::set_app_at, row:$, range problems 0...$", row, rowCount());
        return;
    }
    m_apps[size_t(row)] = app;
}

bool ListModelPrograms::containsName(const QString& name) const
{
    for (const XApp& app : m_apps) {
        if (app.isName(name))
            return true;
    }
    return false;
}

// Splits off the trailing digits and counts on from them until no record has the result. "notepad"
// gives "notepad001", "notepad007" gives "notepad008" or the next free one, and "notepad999" gives
// "notepad1000", as three digits are only the minimum width.
QString ListModelPrograms::copyName(const QString& name) const
{
    int digitsFrom = name.size();
    while (digitsFrom > 0 && name.at(digitsFrom - 1).isDigit())
        --digitsFrom;
    QString prefix = name.left(digitsFrom);
    qint64 number = 0;
    if (prefix.isEmpty()) {
        // empty or digits only: the counter goes behind the whole name
        prefix = name.isEmpty() ? QStringLiteral("app") : name + QLatin1Char('_');
    } else if (digitsFrom < name.size()) {
        bool ok = false;
        // Fifteen digits always fit a qint64 with room for counting up. isDigit also accepts
        // digits of other scripts, which toLongLong may refuse; the count then starts at 1.
        number = name.mid(digitsFrom).left(15).toLongLong(&ok);
        if (!ok)
            number = 0;
    }
    // at most as many steps as there are records, so the search ends
    for (size_t step = 0; step <= m_apps.size(); ++step) {
        ++number;
        const QString candidate = prefix + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
        if (!containsName(candidate))
            return candidate;
    }
    // The loop tries n + 1 different names against n records, so this is reached only if isName
    // matches one record to several of them.
    return prefix + XApp::randomName();
}

void ListModelPrograms::newApp(int row)
{
    orv::logDebug("ListModelPrograms::newApp, row:$", row);
    // A row outside the list, as with an empty list, puts the new record at the top; otherwise it
    // takes the given row and the old one moves down.
    int position = 0;
    if (row >= 0 && row < rowCount()) {
        orv::logDebug("ListModelPrograms::newApp, program:$", m_apps[size_t(row)].name(false));
        position = row;
    }
    XApp app{XApp::NewApp{}};
    // The limit ends the search even if random names keep colliding; the last one drawn is then
    // used.
    for (int tries = 0; tries < 100 && containsName(app.name(false)); ++tries)
        app.setName(XApp::randomName());
    orv::logDebug("ListModelPrograms::newApp, new app: '$'", app.name(false));
    app.show(4);
    beginResetModel();
    m_apps.insert(m_apps.begin() + position, std::move(app));
    endResetModel();
}

void ListModelPrograms::copyApp(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    orv::logDebug("ListModelPrograms::copyApp, program:$", m_apps[size_t(row)].name(false));
    // Copied before the insert, which shifts the elements and may reallocate them. The copy takes
    // the row and the original moves to row + 1.
    XApp copy(m_apps[size_t(row)]);
    copy.setName(copyName(copy.name(false)));
    beginResetModel();
    m_apps.insert(m_apps.begin() + row, std::move(copy));
    endResetModel();
}

void ListModelPrograms::delete_row(int row)
{
    orv::logDebug("ListModelPrograms::delete_row, row:$", row);
    if (row < 0 || row >= rowCount()) {
        orv::logDebug("ListModelPrograms::delete_row, bounds ?");
        return;
    }
    beginResetModel();
    m_apps.erase(m_apps.begin() + row);
    endResetModel();
}

void ListModelPrograms::delete_all()
{
    orv::logDebug("ListModelPrograms::delete_all");
    beginResetModel();
    m_apps.clear();
    endResetModel();
}

void ListModelPrograms::swap(int row1, int row2)
{
    const int n = rowCount();
    // Equal rows return before the reset, so the view keeps its selection when nothing changes.
    if (row1 < 0 || row2 < 0 || row1 >= n || row2 >= n || row1 == row2)
        return;
    orv::logDebug("ListModelPrograms::swap");
    beginResetModel();
    std::swap(m_apps[size_t(row1)], m_apps[size_t(row2)]);
    endResetModel();
}

orv::XTree ListModelPrograms::to_tree() const
{
    return XAppManager::make_list(m_apps);
}

void ListModelPrograms::set_tree(const orv::XTree& tree)
{
    // There is no reset here because the constructor calls this before a view exists. The records
    // are copied, so the tree may go away afterwards.
    m_apps.clear();
    for (const XApp* app : XAppManager::records(tree))
        m_apps.emplace_back(*app);
}

void ListModelPrograms::refresh()
{
    beginResetModel();
    endResetModel();
}

} // namespace troskar
