#ifndef ORV_LUMEX_HISTORYCOMPLETER_H
#define ORV_LUMEX_HISTORYCOMPLETER_H

#include <QCompleter>

class QComboBox;

namespace orv {

// The completer of an editable combo box with a history: the items that begin with the typed
// text, case-sensitive, in a list below the field. Nothing is filled into the field unless an
// item is chosen; Return with no item chosen closes the list and goes on as Return in the field.
class HistoryCompleter : public QCompleter
{
public:
    explicit HistoryCompleter(QComboBox* combo);

    // gives the combo box this completer in place of Qt's inline completion
    static void install(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* combo;
};

} // namespace orv

#endif
