#ifndef ORV_APPENDERFILE_H
#define ORV_APPENDERFILE_H

#include <orv/Appender.h>
#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QFile>
#include <QString>

namespace orv {

// Writes each record as one UTF-8 line to a file, up to an optional maximum length.
class ORV_BASE_EXPORT AppenderFile : public Appender
{
public:
    AppenderFile();
    explicit AppenderFile(quint64 maxLen);
    ~AppenderFile() override;

    // Creates the folder when missing and opens dir/file (truncated); null on failure.
    static AppenderFile* createAppenderFile(const QString& dir, const QString& file, quint64 maxLen);

    void append(LogMessage* msg) override;
    bool isAppenderFile() const override;
    void close();
    bool isFull() const { return full.load(); }
    quint64 getMaxLen() const { return maxLen; }
    QString fileName() const { return file.fileName(); }

    // "[number] [tag] [hh:mm:ss,uuuuuu] [thread id] text", without the line feed
    static QString lineFromLogMessage(const LogMessage* msg);

protected:
    void setFull(bool on) { full.store(on); }
    // opens the path write-only (truncating); false on failure
    bool open(const QString& path);

private:
    QFile file;
    XAtomic<bool> full;
    quint64 maxLen = 0;
};

} // namespace orv

#endif
