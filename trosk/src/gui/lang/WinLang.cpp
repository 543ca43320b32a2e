/*
 * Edits the translations of one language at a time on a private, sorted copy of the program's
 * language table. Typed text stays in the panel's fields until update_nodes moves it into the
 * copy, so switching, adding, removing and applying call it for the language on display before
 * they go on. on_apply saves a cleaned deep copy to the file and replaces the content of the
 * global table only after that has worked. m_langCurr has to name the language the panel shows,
 * since the fields are stored under it.
 */
#include "WinLang.h"

#include "DiaAddLang.h"
#include "LangTable.h"
#include "PanelLang.h"

#include "gui/dia/ListViewTools.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XNode.h>
#include <orv/XPrint.h>
#include <orv/lumex/XBox.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XModal.h>
#include <orv/lumex/XTools.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace troskar {

// Follows the life of the window object: the constructor sets it and the destructor clears it, so
// a window that is closed but not yet destroyed still blocks open_editor.
orv::XAtomic<bool> WinLang::atomicOpen(false);

namespace {

struct LangFile
{
    QFileInfo file;
    bool set = false;
};

LangFile& langFile()
{
    static LangFile f;
    return f;
}

} // namespace

void WinLang::set_lang_file(const QFileInfo& file)
{
    langFile().file = file;
    // An empty path switches back to the default file instead of being taken as a target.
    langFile().set = !file.filePath().isEmpty();
}

QFileInfo WinLang::lang_file()
{
    if (langFile().set)
        return langFile().file;
    return orv::XTools::get_absolute_config_file_path(QStringLiteral("lang.xml"));
}

// Keeps the program's language at opening time, because on_apply switches it to the edited one and
// on_ok has to restore it.
WinLang::WinLang(QWidget* parent) : WindowBase(parent), m_langOnOpen(orv::XTools::lang)
{
    atomicOpen = true;
    setWindowTitle(orv::xt(QStringLiteral("Troskar - Language Editor")));

    auto* central = new QWidget(this);
    auto* main = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    m_comboLang = new orv::XComboBox();
    m_comboLang->setParent(central);
    m_comboLang->setObjectName(QStringLiteral("comboLang"));
    auto* add = new QPushButton(orv::xt(QStringLiteral("Add language")), central);
    add->setObjectName(QStringLiteral("btAddLang"));
    auto* remove = new QPushButton(orv::xt(QStringLiteral("Remove language")), central);
    remove->setObjectName(QStringLiteral("btRemoveLang"));
    top->addWidget(m_comboLang);
    top->addWidget(add);
    top->addWidget(remove);
    top->addStretch(1);
    main->addLayout(top);

    m_panelLang = new PanelLang(central);
    main->addWidget(m_panelLang, 1);

    ListViewTools::addOkCancelRow(
        main, central, [this]() { on_ok(); }, [this]() { on_cancel(); });
    setCentralWidget(central);
    connect(add, &QPushButton::clicked, this, [this]() { on_add_lang(); });
    connect(remove, &QPushButton::clicked, this, [this]() { on_remove_lang(m_comboLang->currentText()); });
    // From here on a change of the combo's text saves and switches the language, so code that
    // changes the combo itself blocks its signals.
    connect(m_comboLang, &QComboBox::currentTextChanged, this,
            [this](const QString& code) { on_combo_lang_changed(code); });
}

WinLang::~WinLang()
{
    orv::logDebug("WinLang::~WinLang");
    delete m_lang;
    m_lang = nullptr;
    atomicOpen = false;
}

WinLang* WinLang::open_editor(orv::XNode* windowNode)
{
    if (atomicOpen) {
        orv::logDebug("WinTroskar_config::on_lang_editor, one instance only!");
        return nullptr;
    }
    // Checked before the window is built, since set_lang_root treats a null table as fatal.
    if (orv::XTools::nGUI == nullptr)
        return nullptr;
    auto* win = new WinLang(nullptr);
    win->setNodeWin(windowNode);
    win->set_lang_root(orv::XTools::nGUI);
    win->setGeometry(50, 50, 800, 500);
    win->show();
    return win;
}

std::vector<QString> WinLang::languages() const
{
    return orv::XTools::get_ar_lang_from_node(m_lang);
}

void WinLang::set_lang_root(orv::XNode* root)
{
    // English is the source text and is not offered for editing, so a program running in English
    // starts the editor with "de".
    m_langCurr = orv::XTools::lang == LangTable::ENGLISH ? QStringLiteral("de") : orv::XTools::lang;
    orv::logDebug("WinLang::set_lang_root, XTools::lang:$, langCurr:$", orv::XTools::lang, m_langCurr);
    if (root == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nLang == NULL"));
    // The old copy is freed before the root is sorted, so root must not be workingTable() itself.
    // The window owns the new tree and deletes it in the destructor or at the next call.
    delete m_lang;
    m_lang = LangTable::sort_messages(root);
    m_panelLang->set_lang_root(m_lang, m_langCurr);

    // Without the blocker the first addItem would make its language current and start
    // on_combo_lang_changed in the middle of the filling.
    const QSignalBlocker blocker(m_comboLang);
    m_comboLang->clear();
    for (const QString& code : orv::XTools::get_ar_lang_from_node(root)) {
        if (code != LangTable::ENGLISH)
            m_comboLang->addItem(code);
    }
    orv::logDebug("WinLang::~set_lang_root, XTools::lang:$", orv::XTools::lang);
    const int index = m_comboLang->findText(m_langCurr);
    if (index >= 0)
        m_comboLang->setCurrentIndex(index);
}

// Copies the field texts into the elements named code. It must be the language the panel shows, or
// the texts of one language land in another. Messages without a field are left as they are.
void WinLang::update_nodes(const QString& code)
{
    if (m_lang == nullptr) {
        orv::logDebug("WinLang::update_nodes, nLang == nullptr");
        return;
    }
    orv::logDebug("WinLang::update_nodes, lang:'$'", code);
    if (code.isEmpty())
        return;
    for (orv::XNode* message : m_lang->children()) {
        QPlainTextEdit* field = m_panelLang->fieldOf(message);
        if (field == nullptr)
            continue;
        orv::XNode* n = LangTable::firstChild(message, code);
        if (n == nullptr) {
            orv::logError("WinLang::update_nodes, n == null, create <$>", code);
            n = message->createNode(code, QString());
            if (n == nullptr)
                continue;
        }
        n->setText(field->toPlainText());
    }
}

// Shows another language without saving what was typed; callers run update_nodes first.
void WinLang::set_current_lang_to_edit(const QString& code)
{
    orv::logDebug("WinLang::set_current_lang_to_edit, sLang:$", code);
    m_panelLang->set_lang_root(m_lang, code);
    m_langCurr = code;
}

void WinLang::on_combo_lang_changed(const QString& code)
{
    orv::logDebug("WinLang::WinLang - combo lang CHANGED, sLang:$", code);
    orv::logDebug("WinLang::on_combo_lang_changed, lang-prev:$, sLang:$", m_langCurr, code);
    // m_langCurr still names the previous language here. Going from "de" to "fr", the typed texts
    // go to <de> and then the panel is filled from <fr>; in the reverse order the "de" texts would
    // end up in <fr>.
    update_nodes(m_langCurr);
    set_current_lang_to_edit(code);
}

void WinLang::on_add_lang()
{
    orv::XModal<DiaAddLang> dialog(this);
    // A cancelled dialog and an empty code both give an empty string and end the method without a
    // change.
    const QString code = dialog.exec() == QDialog::Accepted && dialog.alive() ? dialog->code() : QString();
    orv::logDebug("WinLang::on_add_lang, sLang:'$'", code);
    if (code.isEmpty())
        return;
    const std::vector<QString> present = languages();
    // The comparison is case-sensitive, so "fr" and "FR" count as two languages. A duplicate would
    // give the messages a second element of the same name.
    if (std::find(present.begin(), present.end(), code) != present.end()) {
        orv::XBox::warn(this, orv::xt(QStringLiteral("Already exists")),
                        orv::xprintF(orv::xt(QStringLiteral("'$' already exists!")), code));
        return;
    }
    orv::logDebug("WinLang::on_add_lang - ok accept '$'", code);
    // the typed texts of the language shown go into the table before the list is rebuilt
    update_nodes(m_langCurr);
    for (orv::XNode* message : m_lang->children()) {
        if (message->isType(LangTable::MESSAGE))
            message->createNode(code, QString());
    }
    {
        const QSignalBlocker blocker(m_comboLang);
        m_comboLang->addItem(code);
        m_comboLang->setCurrentIndex(m_comboLang->count() - 1);
    }
    set_current_lang_to_edit(code);
}

void WinLang::on_remove_lang(const QString& code)
{
    // "en" is the source text and "de" is the language this method falls back to, so both have to
    // exist.
    if (code == LangTable::ENGLISH || code == QLatin1String("de")) {
        orv::XBox::warn(this, orv::xt(QStringLiteral("Not allowed")),
                        orv::xt(QStringLiteral("You cannot remove lang 'en' and 'de'!")));
        return;
    }
    if (code.isEmpty())
        return;
    if (orv::XBox::ask_yes_no(this, orv::xt(QStringLiteral("Remove Language")),
                              orv::xprintF(orv::xt(QStringLiteral("Do you really want to remove '$' ?")), code))
        != orv::XBox::YES)
        return;
    // Needed when code is not the language shown: the panel is rebuilt below and typed texts not
    // yet stored would be lost.
    update_nodes(m_langCurr);
    for (orv::XNode* message : m_lang->children()) {
        orv::XNode* n = LangTable::firstChild(message, code);
        if (n == nullptr) {
            orv::logDebug("WinLang::on_remove_lang - NOT FOUND");
            continue;
        }
        if (!message->removeNode(n, true))
            orv::logError("WinLang::on_remove_lang - problems removing <$>", code);
    }
    // Removing the current item makes the combo select another one. Unblocked, that would call
    // update_nodes for the removed language, which creates its missing elements again.
    const QSignalBlocker blocker(m_comboLang);
    const int index = m_comboLang->findText(code);
    if (index >= 0)
        m_comboLang->removeItem(index);
    const int de = m_comboLang->findText(QStringLiteral("de"));
    if (de >= 0)
        m_comboLang->setCurrentIndex(de);
    set_current_lang_to_edit(QStringLiteral("de"));
    orv::XTools::set_lang(QStringLiteral("de"));
}

bool WinLang::on_apply(QString* why)
{
    orv::logDebug("WinLang::on_apply");
    if (m_lang == nullptr)
        ORV_FATAL_NULL(QStringLiteral("nLang == NULL"));
    update_nodes(m_langCurr);
    const QFileInfo target = lang_file();
    orv::logDebug("WinLang::on_ok - save '$'", orv::qt::toString(target));
    // The helper attributes are stripped from a copy, so the tree behind the open window keeps
    // them.
    orv::XNode* written = m_lang->deepCopy();
    written->iterateTree([](orv::XNode* n, unsigned int) {
        n->removeAttrib(QStringLiteral("_pointer"));
        return true;
    });
    written->remove_all_pointer();
    QString reason;
    if (!written->saveNodeToXml(target.absoluteFilePath(), QString(), &reason)) {
        orv::logError("WinLang::on_apply, '$' cannot be written: $", target.absoluteFilePath(), reason);
        if (why)
            *why = reason;
        // the table in use stays as it was; the edits live on in the window
        delete written;
        return false;
    }
    if (orv::XTools::nGUI != nullptr) {
        // Only the children are exchanged; the root object stays, so pointers to nGUI itself
        // remain usable while pointers to its former children do not. Each child is copied because
        // written is deleted below.
        orv::XTools::nGUI->deleteChildren();
        for (const orv::XNode* child : written->children())
            orv::XTools::nGUI->addNode(child->deepCopy(), false);
    }
    orv::XTools::set_lang(m_langCurr);
    delete written;
    return true;
}

void WinLang::on_ok()
{
    QString why;
    if (!on_apply(&why)) {
        // the window stays open with the typed texts: the user may free space and try again, or cancel
        orv::XBox::warn(this, orv::xt(QStringLiteral("Language Editor")),
                        orv::xt(QStringLiteral("The language table could not be saved.")) + QStringLiteral("\n\n")
                            + (why.isEmpty() ? QString() : why + QStringLiteral("\n\n"))
                            + lang_file().absoluteFilePath());
        return;
    }
    // Copied before close(), so that no member is read after the window may have gone. With "en"
    // at opening and "fr" edited, on_apply leaves "fr" set and the next call returns to "en".
    const QString langOnOpen = m_langOnOpen;
    close();
    orv::XTools::set_lang(langOnOpen);
    orv::logDebug("WinLang::on_ok, XTools::lang:$", orv::XTools::lang);
}

void WinLang::on_cancel()
{
    orv::logDebug("WinLang::on_cancel");
    close();
}

} // namespace troskar
