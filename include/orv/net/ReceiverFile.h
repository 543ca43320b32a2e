#ifndef ORV_NET_RECEIVERFILE_H
#define ORV_NET_RECEIVERFILE_H

#include <orv/base_export.h>
#include <orv/net/AbstractReceiver.h>

#include <QString>

#include <cstdio>

namespace orv {

// Delivers the bytes of one file; -1 once the file is done or cannot be read.
class ORV_BASE_EXPORT ReceiverFile : public AbstractReceiver
{
public:
    ReceiverFile();
    virtual ~ReceiverFile();
    ReceiverFile(const ReceiverFile&) = delete;
    ReceiverFile& operator=(const ReceiverFile&) = delete;

    bool openFile(const QString& path);
    int receive(void* buffer, int length, int flags) override;
    int closeReceiver() override;

private:
    QString m_name;
    std::FILE* m_file = nullptr;
    long long m_length = 0;
    long long m_delivered = 0;
};

} // namespace orv

#endif
