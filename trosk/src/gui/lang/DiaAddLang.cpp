/*
 * Asks for a language code and closes with acceptance only when the code passes the check. OK runs
 * on_ok(), which tests the trimmed input; a refusal keeps the dialog open and shows the reason
 * under the field. After acceptance the caller reads the result from code().
 */
#include "DiaAddLang.h"

#include "gui/dia/ListViewTools.h"

#include <orv/Log.h>
#include <orv/XPrint.h>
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
    auto* intro = new QLabel(orv::xt(QStringLiteral("Add new Language by given a short name\nLowercase letters only "
                                                    "without space.\nWe recommend 2 letters!")),
                             this);
    intro->setObjectName(QStringLiteral("labelIntro"));
    main->addWidget(intro);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(orv::xt(QStringLiteral("Language")), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("editLang"));
    row->addWidget(m_edit, 1);
    main->addLayout(row);
    // why OK refused the code; hidden until then
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("labelReason"));
    m_reason->setStyleSheet(QStringLiteral("color: red;"));
    m_reason->setWordWrap(true);
    m_reason->hide();
    main->addWidget(m_reason);
    ListViewTools::addOkCancelRow(
        main, this, [this]() { on_ok(); }, [this]() { reject(); });
}

DiaAddLang::~DiaAddLang() = default;

// Stops at the first character that is not a lower-case letter: "de" passes, "De" fails at the D
// and "d e" at the space. An empty code passes, as the loop never runs. Letters are judged by
// Unicode, not just a to z.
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
    // Spaces around the code are dropped before the check, so " de " counts as "de".
    return m_edit->text().trimmed();
}

void DiaAddLang::on_ok()
{
    if (isValidCode(code())) {
        accept();
        return;
    }
    orv::logDebug("WinLang::on_ok, vorbidden char");
    // The message quotes the trimmed code, the same text that was checked.
    m_reason->setText(orv::xprintF(
        orv::xt(QStringLiteral("'$' is not allowed: lowercase letters only, without space, digits or signs")), code()));
    m_reason->show();
}

} // namespace troskar
