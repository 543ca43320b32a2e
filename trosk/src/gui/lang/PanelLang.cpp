#include "PanelLang.h"

#include "LangTable.h"
#include "PanelMessage.h"

#include <orv/Log.h>
#include <orv/XNode.h>

#include <QVBoxLayout>

namespace troskar {

PanelLang::PanelLang(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
}

PanelLang::~PanelLang() = default;

void PanelLang::set_lang_root(orv::XNode* root, const QString& code)
{
    m_fields.clear();
    // a fresh content widget: the old rows go with the old one
    m_content = new QWidget;
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    setWidget(m_content);
    if (root == nullptr)
        return;
    int count = 0;
    for (orv::XNode* message : root->children())
        count += message->isType(LangTable::MESSAGE) ? 1 : 0;
    orv::logDebug("PanelLang::set_lang_root, lang:'$', ar msg:$", code, count);
    for (orv::XNode* message : root->children()) {
        if (!message->isType(LangTable::MESSAGE))
            continue;
        orv::XNode* en = LangTable::firstChild(message, LangTable::ENGLISH);
        if (en == nullptr || en->getText().trimmed().isEmpty())
            continue;
        auto* panel = new PanelMessage(m_content);
        panel->set_message(message, code);
        m_layout->addWidget(panel);
        m_fields.insert(message, panel->translationField());
    }
    m_layout->addStretch(1);
}

} // namespace troskar
