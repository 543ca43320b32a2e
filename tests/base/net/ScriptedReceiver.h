/*
 * Plays a fixed queue of byte chunks back to code that reads through the receiver interface, so
 * that a test decides where reads split, give nothing or fail.
 */
#ifndef ORV_TEST_SCRIPTEDRECEIVER_H
#define ORV_TEST_SCRIPTEDRECEIVER_H

#include <orv/net/AbstractReceiver.h>
#include "../../common/ScriptedSocket.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <deque>

// Hands out scripted chunks; an empty chunk gives 0, a null chunk -1, and the end of the script -1.
class ScriptedReceiver : public orv::AbstractReceiver
{
public:
    explicit ScriptedReceiver(std::deque<QByteArray> chunks) : m_chunks(std::move(chunks)) {}
    virtual ~ScriptedReceiver() = default;

    int receive(void* buffer, int length, int) override
    {
        if (m_chunks.empty())
            return -1;
        QByteArray& c = m_chunks.front();
        if (c.isNull()) {
            m_chunks.pop_front();
            return -1;
        }
        // A short buffer takes part of the chunk and the rest stays queued: a 6-byte chunk read
        // with length 4 gives 4, then 2.
        const int n = std::min(length, c.size());
        std::memcpy(buffer, c.constData(), static_cast<size_t>(n));
        c.remove(0, n);
        // The count is kept in n because popping the chunk ends the life of c.
        if (c.isEmpty())
            m_chunks.pop_front();
        return n;
    }
    int closeReceiver() override { return 0; }

private:
    std::deque<QByteArray> m_chunks;
};

#endif
