#ifndef ORV_LUMEX_XLISTBOX_H
#define ORV_LUMEX_XLISTBOX_H

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QList>
#include <QListWidget>
#include <QMutex>
#include <QStringList>

#include <functional>

namespace orv {

// Item list with listener lists for the item signals, thread-safe appending, an underlined
// current row, input blocking and bulk check states.
class ORV_LUMEX_EXPORT XListBox : public QListWidget, public XEventPropagation<XListBox>
{
public:
    using TextListener = XEventListener<std::function<void(const QString&)>>;
    using ItemListener = XEventListener<std::function<void(QListWidgetItem*)>>;

    XListBox();
    ~XListBox() override;

    // any thread: the text is queued and appended in the GUI thread (at once when called there)
    void addStringItemThreadSafe(const QString& text);
    QListWidgetItem* createListItem(const QString& text, const QString& iconPath, bool checked);
    QList<QListWidgetItem*> all_Items();
    QList<QListWidgetItem*> all_Items() const;
    // the nine item and text lists; listenerCurrentRow keeps its state
    void enableListeners(bool on);
    // without events the lists stay silent and get back the states they had before
    void setItemsAllChecked(bool checked, bool withEvents);
    void showInLogger(unsigned int indent) const;

    TextListener listenerTextDoubleClicked;
    TextListener listenerTextClicked;
    TextListener listenerTextPressed;
    TextListener listenerTextEntered;
    ItemListener listenerItemChanged;
    ItemListener listenerItemClicked;
    ItemListener listenerItemDoubleClicked;
    ItemListener listenerItemPressed;
    ItemListener listenerItemEntered;
    XEventListener<std::function<void(int)>> listenerCurrentRow;

    XAtomic<bool> flagMouseBlocked{false};
    XAtomic<bool> flagKeysBlocked{false};

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void appendPending();
    void itemSignal(const char* name, QListWidgetItem* item, ItemListener& items, TextListener& texts);
    void markRow(int row);

    QStringList listPending;
    QMutex mutexPending;
    QList<AbstractXEventListener*> listeners;
};

} // namespace orv

#endif
