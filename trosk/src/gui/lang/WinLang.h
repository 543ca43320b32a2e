#ifndef TROSKAR_WINLANG_H
#define TROSKAR_WINLANG_H

#include <orv/XAtomic.h>

#include <QFileInfo>
#include "gui/WindowBase.h"

#include <vector>

namespace orv {
class XComboBox;
}

namespace orv {
struct XNode;
}

namespace troskar {

class PanelLang;

// The language-table editor: one language at a time on a sorted copy of the loaded table.
// OK writes "lang.xml" (escaped, atomically) and puts the table into use; Cancel drops everything.
class WinLang : public WindowBase
{
public:
    static orv::XAtomic<bool> atomicOpen;

    explicit WinLang(QWidget* parent = nullptr);
    ~WinLang() override;

    // The entry of the main window: with no editor open and a loaded table, a new editor with the
    // window node, at 50, 50, 800 x 500 and shown; else null.
    static WinLang* open_editor(orv::XNode* windowNode);
    // the file OK writes: "lang.xml" of the configuration directory unless set
    static void set_lang_file(const QFileInfo& file);
    static QFileInfo lang_file();

    QString windowKey() const override { return QStringLiteral("WinLang"); }

    void set_lang_root(orv::XNode* root);
    void update_nodes(const QString& code);
    void set_current_lang_to_edit(const QString& code);

    void on_ok();
    // writes the table and puts it into use; on failure nothing changes and why (when given) gets the reason
    bool on_apply(QString* why = nullptr);
    void on_cancel();
    void on_add_lang();
    void on_remove_lang(const QString& code);
    void on_combo_lang_changed(const QString& code);

    PanelLang* panelLang() const { return m_panelLang; }
    orv::XComboBox* comboLang() const { return m_comboLang; }
    orv::XNode* workingTable() const { return m_lang; }
    QString currentLang() const { return m_langCurr; }

private:
    std::vector<QString> languages() const;

    PanelLang* m_panelLang = nullptr;
    orv::XNode* m_lang = nullptr;
    orv::XComboBox* m_comboLang = nullptr;
    QString m_langCurr;
    QString m_langOnOpen;
};

} // namespace troskar

#endif
