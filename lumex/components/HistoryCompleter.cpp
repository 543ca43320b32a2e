#include <orv/lumex/HistoryCompleter.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace orv {

HistoryCompleter::HistoryCompleter(QComboBox* box) : QCompleter(box->model(), box), combo(box)
{
    setCaseSensitivity(Qt::CaseSensitive);
    setCompletionMode(QCompleter::PopupCompletion);
    setCompletionColumn(box->modelColumn());
}

void HistoryCompleter::install(QComboBox* combo)
{
    if (!combo || !combo->lineEdit() || dynamic_cast<HistoryCompleter*>(combo->completer()))
        return;
    // Qt may delete the completer it replaces itself
    const QPointer<QCompleter> old(combo->completer());
    combo->setCompleter(new HistoryCompleter(combo));
    if (old)
        old->deleteLater();
}

bool HistoryCompleter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QCompleter::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // the list is made on first use: only an Enter key asks for it
    QAbstractItemView* list = enter ? popup() : nullptr;
    if (!list || !list->isVisible())
        return QCompleter::eventFilter(watched, event);
    const bool chosen = list->currentIndex().isValid();
    if (type == QEvent::ShortcutOverride) {
        // a chosen item goes into the field first; else the field's Return (a search) runs as typed
        if (chosen) {
            event->accept();
            return true;
        }
        list->hide();
        return QCompleter::eventFilter(watched, event);
    }
    if (watched == list && !chosen) {
        // no shortcut took the key: it goes on to the field with the text as typed
        list->hide();
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QWidget* target = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
        QCoreApplication::sendEvent(target, &again);
        return true;
    }
    return QCompleter::eventFilter(watched, event);
}

} // namespace orv
