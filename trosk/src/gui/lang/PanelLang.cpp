/*
 * Shows the language table as a scrolling list of rows for one language. set_lang_root() clears
 * the old rows, adds a PanelMessage for each message with English text, and records its
 * translation field under the message node. That map is how others get from a node to its field.
 */
#include "PanelLang.h"

#include "LangTable.h"
#include "PanelMessage.h"

#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/XVScrollPanel.h>

#include <QBoxLayout>

namespace troskar {

PanelLang::PanelLang(QWidget* parent) : orv::XPanel(true)
{
    if (parent != nullptr)
        setParent(parent);
    setMargins(0, 0, 0, 0);
    m_scroll = add(new orv::XVScrollPanel(nullptr), true);
    m_scroll->setBetweenEvents(500);
    orv::XPanel* content = m_scroll->panelChildren();
    content->setMargins(2, 2, 2, 2);
    content->setSpacing(2);
}

PanelLang::~PanelLang() = default;

void PanelLang::set_lang_root(orv::XNode* root, const QString& code)
{
    // Cleared before the rows are removed, so the map never holds fields of rows already gone.
    m_fields.clear();
    orv::XPanel* content = m_scroll->panelChildren();
    // the old rows go, and so does the stretch after them
    content->removeAll(true);
    content->removeSpacerLast();
    if (root == nullptr)
        return;
    int count = 0;
    for (orv::XNode* message : root->children())
        count += message->isType(LangTable::MESSAGE) ? 1 : 0;
    // This counts every message, so it can exceed countMessages(), which leaves out those skipped
    // below.
    orv::logDebug("PanelLang::set_lang_root, lang:'$', ar msg:$", code, count);
    for (orv::XNode* message : root->children()) {
        if (!message->isType(LangTable::MESSAGE))
            continue;
        orv::XNode* en = LangTable::firstChild(message, LangTable::ENGLISH);
        if (en == nullptr || en->getText().trimmed().isEmpty())
            continue;
        auto* panel = content->add(new PanelMessage(), false);
        // This can change the tree: a message without a child for the code gets an empty one.
        panel->set_message(message, code);
        m_fields.insert(message, panel->translationField());
    }
    if (auto* box = qobject_cast<QBoxLayout*>(content->panelLayout()))
        box->addStretch(1);
}

} // namespace troskar
