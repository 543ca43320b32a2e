#include "PanelMessage.h"

#include "LangTable.h"

#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/XPlainTextEdit.h>
#include <orv/lumex/XTools.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace troskar {

namespace {

QPlainTextEdit* field(QWidget* parent)
{
    auto* edit = new orv::XPlainTextEdit();
    edit->setParent(parent);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setMinimumHeight(PanelMessage::HEIGHT_COLLAPSED);
    edit->setMaximumHeight(PanelMessage::HEIGHT_COLLAPSED);
    return edit;
}

} // namespace

PanelMessage::PanelMessage(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_english = field(this);
    m_translation = field(this);
    m_translation->setObjectName(QStringLiteral("translation"));
    row->addWidget(m_english, 1);
    row->addWidget(m_translation, 1);
    m_english->installEventFilter(this);
    m_translation->installEventFilter(this);
}

PanelMessage::~PanelMessage() = default;

bool PanelMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        activate(true);
    else if (event->type() == QEvent::FocusOut)
        activate(false);
    return QWidget::eventFilter(watched, event);
}

void PanelMessage::set_message(orv::XNode* message, const QString& code)
{
    if (message == nullptr)
        return;
    if (orv::XNode* en = LangTable::firstChild(message, LangTable::ENGLISH))
        m_english->setPlainText(en->getText());
    else
        orv::logError("PanelMessage::set_message, <en> tag missing !");
    m_english->setReadOnly(true);
    orv::XNode* translated = LangTable::firstChild(message, code);
    if (translated == nullptr) {
        // an empty translation, so the translation call falls back to English
        message->createNode(code, QString());
        m_translation->setPlainText(QString());
        m_translation->setPlaceholderText(orv::xt(QStringLiteral("(missing)")));
    } else {
        m_translation->setPlainText(translated->getText());
    }
}

void PanelMessage::activate(bool on)
{
    orv::logDebug("PanelMessage::activate, flag:$", on ? "true" : "false");
    const int h = on ? HEIGHT_EXPANDED : HEIGHT_COLLAPSED;
    for (QPlainTextEdit* edit : {m_english, m_translation}) {
        edit->setMinimumHeight(h);
        edit->setMaximumHeight(h);
    }
}

} // namespace troskar
