#include "PanelMessage.h"

#include "LangTable.h"

#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/XPlainTextEdit.h>
#include <orv/lumex/XTools.h>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace troskar {

namespace {

// A field of a row. Collapsed it shows the start of its text: the first line whole and nothing of
// the next (the room below the line stays blank); a font too tall for the row makes it taller.
class PanelMessageField : public orv::XPlainTextEdit
{
public:
    PanelMessageField()
    {
        // the blank room below the line has the colour of the text's background
        QPalette look = palette();
        look.setColor(QPalette::Window, look.color(QPalette::Base));
        setPalette(look);
        setAutoFillBackground(true);
    }

    void setExpanded(bool on)
    {
        expanded = on;
        int h = PanelMessage::HEIGHT_EXPANDED;
        int below = 0;
        if (!on) {
            // the first line down to its descenders; the next begins a line spacing below it, which
            // in a font with negative leading lies inside the first line's descent
            const QFontMetrics fm = fontMetrics();
            const int shown = static_cast<int>(document()->documentMargin()) + std::max(fm.lineSpacing(), fm.height());
            h = std::max(PanelMessage::HEIGHT_COLLAPSED, shown + 2 * frameWidth());
            below = h - 2 * frameWidth() - shown;
        }
        setViewportMargins(0, 0, 0, below);
        setMinimumHeight(h);
        setMaximumHeight(h);
        if (!on)
            showStart();
    }

    void showStart()
    {
        moveCursor(QTextCursor::Start);
        verticalScrollBar()->setValue(0);
    }

protected:
    // a new width wraps the text anew, and the view may have scrolled with it
    void resizeEvent(QResizeEvent* e) override
    {
        orv::XPlainTextEdit::resizeEvent(e);
        if (!hasFocus())
            showStart();
    }

    // the first show scrolls to the cursor, whose mark may be taller than a line
    void showEvent(QShowEvent* e) override
    {
        orv::XPlainTextEdit::showEvent(e);
        if (!expanded)
            showStart();
    }

    // the font the field gets when it is shown sets the height of its line
    void changeEvent(QEvent* e) override
    {
        orv::XPlainTextEdit::changeEvent(e);
        if (!expanded && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange))
            setExpanded(false);
    }

private:
    bool expanded = false;
};

PanelMessageField* field(QWidget* parent)
{
    auto* edit = new PanelMessageField();
    edit->setParent(parent);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setExpanded(false);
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
    for (QPlainTextEdit* edit : {m_english, m_translation})
        static_cast<PanelMessageField*>(edit)->showStart();
}

void PanelMessage::activate(bool on)
{
    orv::logDebug("PanelMessage::activate, flag:$", on ? "true" : "false");
    for (QPlainTextEdit* edit : {m_english, m_translation})
        static_cast<PanelMessageField*>(edit)->setExpanded(on);
}

} // namespace troskar
