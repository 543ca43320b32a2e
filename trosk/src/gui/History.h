#ifndef TROSKAR_HISTORY_H
#define TROSKAR_HISTORY_H

#include <orv/XEventListener.h>

#include <QFileInfo>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace troskar {

// Back/forward list of the files and folders visited in one main window.
class History
{
public:
    enum State : unsigned int { NOT_ENABLED = 0, PREV = 2, NEXT = 4, NOT_INITIALIZED = 0xFFFFFFFFu };

    // Fired when the state word changes and on reset().
    orv::XEventListener<std::function<void()>> listenerState;

    History() = default;
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Appends an existing entry; the entries after the current one are dropped first.
    void addFile(const QFileInfo& fi);
    // Steps back/forward: the entry stepped to, or an empty QFileInfo at either end.
    QFileInfo get_prev();
    QFileInfo get_next();
    void reset();
    void update_state();
    // Makes entry i current when it is inside the list; the state is left to update_state().
    void set_index(unsigned int i);

    const std::vector<QFileInfo>& files() const { return arFiles; }
    unsigned int current_index() const { return index; }
    std::size_t count() const { return arFiles.size(); }
    unsigned int state_word() const { return state; }
    bool has_prev() const { return state != NOT_INITIALIZED && (state & PREV) != 0; }
    bool has_next() const { return state != NOT_INITIALIZED && (state & NEXT) != 0; }
    QString state_to_string() const;

private:
    std::vector<QFileInfo> arFiles;
    unsigned int index = 0;
    unsigned int state = NOT_INITIALIZED;
};

} // namespace troskar

#endif
