/*
 * Stores what each record held as plain values under a mutex, so a test can take a snapshot while
 * another thread appends.
 */
#ifndef RECORDINGAPPENDER_H
#define RECORDINGAPPENDER_H

#include <orv/Appender.h>
#include <orv/LogMessage.h>

#include <QString>

#include <mutex>
#include <vector>

// Keeps number, level word, space, thread id and text of every record it is given.
class RecordingAppender : public orv::Appender
{
public:
    struct Line
    {
        unsigned int number;
        unsigned int level;
        unsigned int space;
        unsigned int threadID;
        QString text;
        bool attachment;
    };

    void append(orv::LogMessage* msg) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back({msg->getNumber(), msg->getLogLevel(), msg->getSpace(), msg->getThreadID(), msg->toString(),
                         msg->hasAttachment()});
        if (keepPointers)
            pointers.push_back(msg);
    }

    std::vector<Line> snapshot() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }

    // Off by default. The pointers are not owned, snapshot() leaves them out, and reading them
    // directly takes no lock.
    bool keepPointers = false;
    std::vector<orv::LogMessage*> pointers;

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

#endif
