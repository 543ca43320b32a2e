#include "DiaAddLang.h"

#include "gui/dia/ListViewTools.h"

#include <orv/Log.h>
#include <orv/lumex/XTools.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace troskar {

DiaAddLang::DiaAddLang(QWidget* parent) : orv::XDialog(parent)
{
    setWindowTitle(orv::xt(QStringLiteral("Add language")));
    auto* main = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(orv::xt(QStringLiteral("Language")), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("editLang"));
    row->addWidget(m_edit, 1);
    main->addLayout(row);
    ListViewTools::addOkCancelRow(
        main, this, [this]() { on_ok(); }, [this]() { reject(); });
}

DiaAddLang::~DiaAddLang() = default;

bool DiaAddLang::isValidCode(const QString& code)
{
    for (const QChar c : code) {
        if (!c.isLetter() || !c.isLower())
            return false;
    }
    return true;
}

QString DiaAddLang::code() const
{
    return m_edit->text().trimmed();
}

void DiaAddLang::on_ok()
{
    if (isValidCode(code()))
        accept();
    else
        orv::logDebug("WinLang::on_ok, vorbidden char");
}

} // namespace troskar
