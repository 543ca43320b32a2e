#ifndef TROSKAR_PANELLANG_H
#define TROSKAR_PANELLANG_H

#include <orv/lumex/XPanel.h>

#include <QHash>

class QPlainTextEdit;

namespace orv {
class XVScrollPanel;
struct XNode;
} // namespace orv

namespace troskar {

class PanelMessage;

// The message list of the language editor, one row per message with an English text, in a
// vertical scroll panel.
class PanelLang : public orv::XPanel
{
public:
    explicit PanelLang(QWidget* parent = nullptr);
    ~PanelLang() override;

    // Rebuilds the list for one language.
    void set_lang_root(orv::XNode* root, const QString& code);
    // the translation field shown for a message, or null; the widgets are found only here
    QPlainTextEdit* fieldOf(const orv::XNode* message) const { return m_fields.value(message, nullptr); }
    const QHash<const orv::XNode*, QPlainTextEdit*>& fields() const { return m_fields; }
    int countMessages() const { return m_fields.size(); }
    orv::XVScrollPanel* scrollPanel() const { return m_scroll; }

private:
    orv::XVScrollPanel* m_scroll = nullptr;
    QHash<const orv::XNode*, QPlainTextEdit*> m_fields;
};

} // namespace troskar

#endif
