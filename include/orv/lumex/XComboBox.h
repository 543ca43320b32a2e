#ifndef ORV_LUMEX_XCOMBOBOX_H
#define ORV_LUMEX_XCOMBOBOX_H

#include <orv/XEventListener.h>
#include <orv/lumex/lumex_export.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace orv {

class XLineEdit;

// One item of a combo box: "-" as text makes a separator.
struct ORV_LUMEX_EXPORT ComboBoxData
{
    QString text;
    QString data;
    QString toolTip;
};

// Combo box with listener lists for its signals and the editor's Enter key, a history that
// appends a text only once, lookups by item text and an optional framework line edit.
class ORV_LUMEX_EXPORT XComboBox : public QComboBox
{
public:
    using TextListener = XEventListener<std::function<void(const QString&)>>;
    using IndexListener = XEventListener<std::function<void(int)>>;

    XComboBox();
    ~XComboBox() override;

    XComboBox* add(const QString& text, const QVariant& data, const QString& toolTip);
    XComboBox* add(const ComboBoxData& item);
    // appends the text unless an item's display text matches it with the flags
    XComboBox* add_to_history(const QString& text, Qt::MatchFlags flags);
    XComboBox* set_data(const std::vector<QString>& texts, bool append);
    XComboBox* set_data(const std::vector<ComboBoxData>& items, bool append);
    XComboBox* set_args(int growable, bool editable, const std::vector<QString>& items);
    void setEditable(bool editable);
    // on: a framework line edit as editor (Enter gives the trimmed text, Up/Down open the list)
    XComboBox* set_XLineEdit(bool on);
    XLineEdit* getXLineEdit() const { return xLineEdit; }
    XComboBox* appendContextMenu(std::function<void(XComboBox*)> fn);

    QString item_at(int index) const;
    int item_index(const QString& text) const;
    bool item_index_select(int index, bool withSignals);
    int item_select(const QString& text, bool withSignals);
    bool item_remove(const QString& text);
    XComboBox* setCurrentIndex(int index, bool withSignals);
    using QComboBox::setCurrentIndex;
    std::vector<QString> items() const;
    std::vector<QString> get_string_items() const;

    XEventListener<std::function<void()>> listenerEnter;
    TextListener listenerEnterText;
    IndexListener listenerActivated;
    TextListener listenerActivatedText;
    IndexListener listenerHighlighted;
    TextListener listenerHighlightedText;
    IndexListener listenerIndexChanged;
    TextListener listenerIndexChangedText;
    TextListener listenerTextChanged;
    TextListener listenerEditTextChanged;

protected:
    // Enter already reached the editor: it is not handed to the editor a second time
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fireEnter(const QString& text);

    XLineEdit* xLineEdit = nullptr;
    QPointer<QLineEdit> enterConnected;
};

} // namespace orv

#endif
