/*
 * Stores the log messages and the subset that is shown. The full list owns the messages, while the
 * filtered and selected lists only point into it. New messages enter the filtered list if they
 * pass the level mask and the filter, and a mutex guards the lists against appends from other
 * threads.
 */
#include <orv/lumex/log/ModelLogMessageGui.h>

#include <orv/LogFilter.h>
#include <orv/LogMessage.h>

#include <QMutexLocker>

#include <algorithm>

namespace orv {

ModelLogMessageGui::ModelLogMessageGui() : pause(false) {}

ModelLogMessageGui::~ModelLogMessageGui()
{
    for (LogMessage* msg : messages)
        delete msg;
}

bool ModelLogMessageGui::passes(const LogMessage* msg) const
{
    // The level is tested as a bit: level 4 passes mask 6 but not mask 3. Without a filter list,
    // the mask alone decides.
    return (msg->getLogLevel() & levelMask) != 0 && (!filterList || filterList->matchLogMessage(msg));
}

void ModelLogMessageGui::rebuild()
{
    // Takes no lock itself; the caller must already hold the mutex.
    messagesFiltered.clear();
    for (LogMessage* msg : messages) {
        if (passes(msg))
            messagesFiltered.push_back(msg);
    }
}

void ModelLogMessageGui::append(LogMessage* msg)
{
    QMutexLocker lock(&mutex);
    messages.push_back(msg);
    // During a pause the message is still stored, and the rebuild on resuming brings it into view.
    if (!pause.load() && passes(msg))
        messagesFiltered.push_back(msg);
}

void ModelLogMessageGui::clearMessages()
{
    QMutexLocker lock(&mutex);
    // All three lists must be emptied together, because two of them point to the messages deleted
    // here.
    messagesFiltered.clear();
    for (LogMessage* msg : messages)
        delete msg;
    messagesSelected.clear();
    messages.clear();
}

LogMessage* ModelLogMessageGui::index(int row)
{
    QMutexLocker lock(&mutex);
    // The row count may have changed since the caller asked for it, so an outdated row gives null.
    if (row < 0 || row >= static_cast<int>(messagesFiltered.size()))
        return nullptr;
    return messagesFiltered[static_cast<size_t>(row)];
}

LogMessage* ModelLogMessageGui::findVisible(unsigned int number)
{
    QMutexLocker lock(&mutex);
    for (LogMessage* msg : messagesFiltered) {
        if (msg->getNumber() == number)
            return msg;
    }
    return nullptr;
}

int ModelLogMessageGui::countVisible()
{
    QMutexLocker lock(&mutex);
    return static_cast<int>(messagesFiltered.size());
}

int ModelLogMessageGui::countAll()
{
    QMutexLocker lock(&mutex);
    return static_cast<int>(messages.size());
}

std::vector<LogMessage*> ModelLogMessageGui::visibleSnapshot()
{
    QMutexLocker lock(&mutex);
    return messagesFiltered;
}

unsigned int ModelLogMessageGui::getLevelMask()
{
    QMutexLocker lock(&mutex);
    return levelMask;
}

long long ModelLogMessageGui::selectRange(int rowA, int rowB, bool replace)
{
    QMutexLocker lock(&mutex);
    // Happens before the range check, so an invalid row also drops the old selection.
    if (replace)
        messagesSelected.clear();
    // The rows may come in either order: 7 and 3 select the five messages from 3 to 7.
    const int lo = std::min(rowA, rowB);
    const int hi = std::max(rowA, rowB);
    const int n = static_cast<int>(messagesFiltered.size());
    if (lo < 0 || lo >= n || hi < 0 || hi >= n)
        return -1;
    if (replace) {
        for (int i = lo; i <= hi; ++i)
            messagesSelected.push_back(messagesFiltered[static_cast<size_t>(i)]);
    }
    if (messagesSelected.empty())
        return -1;
    const auto t = [this](int row) {
        return static_cast<long long>(messagesFiltered[static_cast<size_t>(row)]->getTimeStampMicroseconds());
    };
    // Microseconds between the two end rows; -1 is kept for a bad range or an empty selection.
    return t(hi) - t(lo);
}

bool ModelLogMessageGui::isSelected(const LogMessage* msg) const
{
    return std::find(messagesSelected.begin(), messagesSelected.end(), msg) != messagesSelected.end();
}

void ModelLogMessageGui::setFilterList(std::shared_ptr<LogFilterList> list)
{
    QMutexLocker lock(&mutex);
    filterList = std::move(list);
}

void ModelLogMessageGui::setLevelMask(unsigned int mask)
{
    QMutexLocker lock(&mutex);
    levelMask = mask;
    rebuild();
}

void ModelLogMessageGui::setPause(bool on)
{
    QMutexLocker lock(&mutex);
    pause.store(on);
    if (!on)
        rebuild();
}

} // namespace orv
