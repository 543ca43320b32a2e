/*
 * Serves the bytes of a file through receive() until the length measured at opening is used up,
 * then answers -1. A read that yields nothing closes the file early; otherwise the destructor does
 * it.
 */
#include <orv/net/ReceiverFile.h>

#include <orv/FileTools.h>
#include <orv/Log.h>

#include <QFile>

#include <cerrno>

namespace orv {

ReceiverFile::ReceiverFile() = default;

ReceiverFile::~ReceiverFile()
{
    closeReceiver();
}

bool ReceiverFile::openFile(const QString& path)
{
    m_length = getFileLength(path);
    m_name = path;
    m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!m_file) {
        logError("ReceiverFile::open, problems open file '$'", m_name);
        return false;
    }
    return true;
}

int ReceiverFile::receive(void* buffer, int length, int)
{
    if (!m_file || m_delivered >= m_length || length <= 0)
        return -1;
    // Cleared so that the errno logged below stems from this fread and not from an earlier call.
    errno = 0;
    const size_t r = std::fread(buffer, 1, static_cast<size_t>(length), m_file);
    if (r > 0) {
        m_delivered += static_cast<long long>(r);
        return static_cast<int>(r);
    }
    // the file ended early or cannot be read: give up at once
    if (std::feof(m_file))
        logDebug("ReceiverFile::receive, within file '$' EOF, close file now!", m_name);
    else
        logDebug("ReceiverFile::receive, , r:$, within file '$', errno:$, try to close file", 0, m_name, errno);
    closeReceiver();
    return -1;
}

int ReceiverFile::closeReceiver()
{
    // The null pointer marks the file as closed, so a second close does nothing and receive()
    // refuses further reads.
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    return 0;
}

} // namespace orv
