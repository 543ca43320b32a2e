#ifndef ORV_LUMEX_MODELLOGMESSAGEGUI_H
#define ORV_LUMEX_MODELLOGMESSAGEGUI_H

#include <orv/XAtomic.h>
#include <orv/lumex/lumex_export.h>

#include <QMutex>

#include <memory>
#include <vector>

namespace orv {

class LogMessage;
class LogFilterList;

// The log window's messages: all of them, the visible ones (level mask, filter list, pause)
// and the selection. Appended to by the logger's consumer thread, read by the GUI thread.
class ORV_LUMEX_EXPORT ModelLogMessageGui
{
public:
    static constexpr unsigned int INITIAL_LEVEL_MASK = 0xBDE;

    ModelLogMessageGui();
    virtual ~ModelLogMessageGui();
    ModelLogMessageGui(const ModelLogMessageGui&) = delete;
    ModelLogMessageGui& operator=(const ModelLogMessageGui&) = delete;

    // takes ownership
    void append(LogMessage* msg);
    void clearMessages();
    // the visible message at row, or null for a row outside the list
    LogMessage* index(int row);
    // the visible message with that number, or null (it may have been cleared meanwhile)
    LogMessage* findVisible(unsigned int number);
    int countVisible();
    int countAll();
    // unlocked references (GUI thread; lock mutex while walking the visible list)
    std::vector<LogMessage*>& getMessages() { return messagesFiltered; }
    std::vector<LogMessage*>& getSelection() { return messagesSelected; }
    // a copy of the visible list taken under the lock
    std::vector<LogMessage*> visibleSnapshot();
    unsigned int getLevelMask();
    // microseconds between the selection's ends, or -1
    long long selectRange(int rowA, int rowB, bool replace);
    void setFilterList(std::shared_ptr<LogFilterList> list);
    void setLevelMask(unsigned int mask);
    void setPause(bool on);
    bool isPause() const { return pause.load(); }
    bool isSelected(const LogMessage* msg) const;

    QMutex mutex;

private:
    bool passes(const LogMessage* msg) const;
    void rebuild();

    std::vector<LogMessage*> messages;
    std::vector<LogMessage*> messagesFiltered;
    std::vector<LogMessage*> messagesSelected;
    unsigned int levelMask = INITIAL_LEVEL_MASK;
    std::shared_ptr<LogFilterList> filterList;
    XAtomic<bool> pause;
};

} // namespace orv

#endif
