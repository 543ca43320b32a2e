/*
 * Holds one time measurement: a stopwatch, a begin and an end text, a type, a thread and a number.
 * start() and stop() each act once, decided by the atomic flags, while the stopwatch itself tells
 * whether the slot is running or valid. The texts and the type are kept under m_mutex. toString()
 * turns all this into one line of a report, with the slot's share of a given total.
 */
#include <orv/XTimeSlot_Impl.h>

#include <orv/Log.h>
#include <orv/OrvTime.h>
#include <orv/StringTools.h>
#include <orv/XMutexLocker.h>
#include <orv/XTimeStats.h>

namespace orv {

XAtomic<bool> XTimeSlot_Impl::atomicFlagDebug(false);

namespace {

// Indexed by the numeric slot type, so the order must follow the values of SLOT_TYPE.
const char* const kSlotNames[] = {"STANDARD", "READ", "WRITE",  "CALC",    "CREATE", "PARSE",
                                  "CONVERT",  "GUI",  "OPENGL", "TESTING", "SLEEP"};
constexpr unsigned int kSlotCount = sizeof(kSlotNames) / sizeof(kSlotNames[0]);
constexpr unsigned int kTimeFormat = 368; // local date and time with microseconds

} // namespace

XTimeSlot_Impl::XTimeSlot_Impl() : m_started(false), m_stopped(false), m_thread(0u), m_number(0u) {}

XTimeSlot_Impl::XTimeSlot_Impl(const XTimeSlot_Impl& other) : XTimeSlot_Impl()
{
    copyFrom(other);
}

// The source is reset after the copy, so the one measurement does not go on in two records.
XTimeSlot_Impl::XTimeSlot_Impl(XTimeSlot_Impl&& other) : XTimeSlot_Impl()
{
    copyFrom(other);
    other.m_started.store(false);
    other.m_stopped.store(false);
    other.m_stopwatch.reset();
}

XTimeSlot_Impl& XTimeSlot_Impl::operator=(const XTimeSlot_Impl& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

XTimeSlot_Impl& XTimeSlot_Impl::operator=(XTimeSlot_Impl&& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

XTimeSlot_Impl::~XTimeSlot_Impl() = default;

void XTimeSlot_Impl::copyFrom(const XTimeSlot_Impl& other)
{
    QString begin;
    QString end;
    SLOT::SLOT_TYPE type;
    {
        // The two mutexes are held one after the other, never together, so two records copied into
        // each other from two threads cannot block each other.
        XMutexLocker lock(&other.m_mutex);
        begin = other.m_messageBegin;
        end = other.m_messageEnd;
        type = other.m_type;
    }
    {
        XMutexLocker lock(&m_mutex);
        m_messageBegin = begin;
        m_messageEnd = end;
        m_type = type;
    }
    m_started.store(other.m_started.load());
    m_stopped.store(other.m_stopped.load());
    m_stopwatch = other.m_stopwatch;
    m_thread.store(other.m_thread.load());
    m_number.store(other.m_number.load());
}

void XTimeSlot_Impl::start()
{
    // exchange() lets just one of several callers start the stopwatch; later calls leave the first
    // start time alone.
    if (!m_started.exchange(true)) {
        m_stopwatch.start();
        return;
    }
    if (XTimeStats::atomicFlagEnabled.load()) {
        const QString begin = messageBegin();
        // The shared dummy is started again and again under this text, which is no error.
        if (begin != QLatin1String("DUMMY-LOOP"))
            logError("XTimeSlot_Impl::start_global, already started!, msg '$'", begin);
    }
}

void XTimeSlot_Impl::stop()
{
    // A second stop is logged and keeps the end time of the first.
    if (m_stopped.exchange(true)) {
        logError("XTimeSlot_Impl::stop, already stopped!");
        return;
    }
    m_stopwatch.stop();
}

bool XTimeSlot_Impl::isStartedButNotStopped() const
{
    return m_stopwatch.isStarted() && !m_stopwatch.isStopped();
}

bool XTimeSlot_Impl::isValid() const
{
    return m_stopwatch.isStarted() && m_stopwatch.isStopped();
}

// A slot that is still running counts as 0, so it adds nothing to a sum.
unsigned long long XTimeSlot_Impl::delta() const
{
    return isValid() ? m_stopwatch.elapsed_time_microSeconds() : 0;
}

void XTimeSlot_Impl::setMessage(const QString& text)
{
    XMutexLocker lock(&m_mutex);
    m_messageBegin = text;
}

// Setting the end text also ends the measurement. A slot that was stopped before only gets the
// text, which avoids the error that a second stop() would log.
void XTimeSlot_Impl::setMessageEnd(const QString& text)
{
    {
        XMutexLocker lock(&m_mutex);
        m_messageEnd = text;
    }
    if (!m_stopped.load())
        stop();
}

QString XTimeSlot_Impl::messageBegin() const
{
    XMutexLocker lock(&m_mutex);
    return m_messageBegin;
}

QString XTimeSlot_Impl::messageEnd() const
{
    XMutexLocker lock(&m_mutex);
    return m_messageEnd;
}

XTimeSlot_Impl::SLOT::SLOT_TYPE XTimeSlot_Impl::getSlotType() const
{
    XMutexLocker lock(&m_mutex);
    return m_type;
}

XTimeSlot_Impl* XTimeSlot_Impl::setSlotType(SLOT::SLOT_TYPE type)
{
    XMutexLocker lock(&m_mutex);
    m_type = type;
    return this;
}

// total is the sum of the deltas in microseconds: 250 of 1000 gives 25 percent. With 0 there is
// nothing to divide by, and the share is shown as unknown.
QString XTimeSlot_Impl::toString(quint64 total) const
{
    QStringList parts;
    parts << formatFillZero(3, m_number.load());
    parts << formatFillZero(6, m_thread.load());
    parts << slotTypeToString(getSlotType());
    if (isValid()) {
        const unsigned long long elapsed = delta();
        parts << OrvTime(m_stopwatch.getTimeStart()).getTimeString(kTimeFormat);
        parts << m_stopwatch.toStringMicroseconds(true);
        if (total == 0)
            parts << QStringLiteral("??,000 %");
        else
            parts << formatPercent(static_cast<double>(elapsed) / static_cast<double>(total) * 100.0, 3)
                         + QStringLiteral(" %");
    } else if (isStartedButNotStopped()) {
        parts << OrvTime(m_stopwatch.getTimeStart()).getTimeString(kTimeFormat);
        // The spaces fill the room of the duration and share that a running slot does not have
        // yet.
        parts << QStringLiteral("RUNNING") + QString(22, QLatin1Char(' '));
    } else {
        parts << QStringLiteral("SLOT-NOT-VALID") + QString(32, QLatin1Char(' '));
    }
    const QString begin = messageBegin();
    const QString end = messageEnd();
    parts << (begin.isEmpty() ? QStringLiteral("*") : begin);
    parts << (end.isEmpty() ? QStringLiteral("~") : end);
    return parts.join(QStringLiteral(", "));
}

void XTimeSlot_Impl::show(unsigned int indent) const
{
    // A single slot knows no total, so its share is printed as unknown.
    logDebug(indent, toString(0));
}

QString XTimeSlot_Impl::slotTypeToString(unsigned int type)
{
    if (type >= kSlotCount)
        return xprintF("UNKNOWN-SLOT:$", type);
    QString name = QString::fromLatin1(kSlotNames[type]);
    // Pads to eight characters, the length of the longest name: READ becomes ____READ.
    return QString(8 - name.size(), QLatin1Char('_')) + name;
}

QString XTimeSlot_Impl::slot_type_to_string(unsigned int type)
{
    if (type >= kSlotCount)
        return xprintF("SLOT:$ ?", type);
    return QString::fromLatin1(kSlotNames[type]);
}

} // namespace orv
