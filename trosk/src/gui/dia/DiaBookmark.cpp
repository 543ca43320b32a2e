#include "DiaBookmark.h"

#include "ListViewTools.h"

#include <orv/lumex/XTools.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace troskar {

DiaBookmark::DiaBookmark(QWidget* parent) : orv::XDialog(parent) {}

DiaBookmark::~DiaBookmark() = default;

void DiaBookmark::setup(const BookmarkPair& pair)
{
    m_name = pair.first;
    m_path = pair.second;
    auto* main = new QVBoxLayout(this);

    auto* rowName = new QHBoxLayout;
    auto* labelName = new QLabel(orv::xt(QStringLiteral("Name")), this);
    labelName->setMinimumWidth(120);
    m_nameEdit = new QLineEdit(m_name, this);
    m_nameEdit->setObjectName(QStringLiteral("editName"));
    rowName->addWidget(labelName);
    rowName->addWidget(m_nameEdit, 1);
    main->addLayout(rowName);

    auto* rowPath = new QHBoxLayout;
    auto* labelPath = new QLabel(orv::xt(QStringLiteral("Path")), this);
    labelPath->setMinimumWidth(120);
    auto* pathEdit = new QLineEdit(m_path, this);
    pathEdit->setObjectName(QStringLiteral("editPath"));
    pathEdit->setMinimumWidth(600);
    pathEdit->setReadOnly(true);
    rowPath->addWidget(labelPath);
    rowPath->addWidget(pathEdit, 1);
    main->addLayout(rowPath);

    ListViewTools::addOkCancelRow(main, this, [this]() { on_ok(); }, [this]() { reject(); });
}

void DiaBookmark::on_ok()
{
    m_name = m_nameEdit->text().trimmed();
    accept();
}

} // namespace troskar
