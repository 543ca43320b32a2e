#ifndef ORV_APPENDER_H
#define ORV_APPENDER_H

#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class LogMessage;

// One output of the logger. append is called by the logger's consumer thread only.
// Appenders are deleted by whoever created them, never by the logger.
class ORV_BASE_EXPORT Appender
{
public:
    Appender();
    Appender(const Appender& other);
    Appender& operator=(const Appender& other);

    // The record belongs to the logger; keep a copy (createCopy) to hold on to it.
    virtual void append(LogMessage* msg) = 0;
    virtual ~Appender();
    virtual bool isAppenderConsole() const;
    virtual bool isAppenderGUI() const;
    virtual bool isAppenderFile() const;

    bool isEnabled() const { return enabled.load(); }
    void setEnabled(bool on) { enabled.store(on); }
    const QString& getName() const { return name; }

protected:
    void setName(const QString& n) { name = n; }

private:
    XAtomic<bool> enabled;
    QString name;
};

} // namespace orv

#endif
