#ifndef ORV_BASETHREADSTATE_H
#define ORV_BASETHREADSTATE_H

#include <orv/AtomicBits.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// A second kind of thread state word.
class ORV_BASE_EXPORT BaseThreadState
{
public:
    enum StateBits : unsigned int { INITIALIZED = 2, RUNNING = 4, CANCELLED = 8, ERROR = 16, FINISHED = 32 };

    BaseThreadState() = default;
    virtual ~BaseThreadState();

    void set_initialized(bool on) { stateBits.setFlag(INITIALIZED, on); }
    void set_running(bool on) { stateBits.setFlag(RUNNING, on); }
    void set_cancelled(bool on) { stateBits.setFlag(CANCELLED, on); }
    void set_error(bool on) { stateBits.setFlag(ERROR, on); }
    void set_finished(bool on) { stateBits.setFlag(FINISHED, on); }

    bool is_initialized() const { return stateBits.isFlag(INITIALIZED); }
    bool is_running() const { return stateBits.isFlag(RUNNING); }
    bool is_cancelled() const { return stateBits.isFlag(CANCELLED); }
    bool is_error() const { return stateBits.isFlag(ERROR); }
    bool is_finished() const { return stateBits.isFlag(FINISHED); }

    void reset_flags() { stateBits.set_flags(0, false); }

    AtomicBits& bits() { return stateBits; }
    const AtomicBits& bits() const { return stateBits; }

    static QString bit_flags_as_string(const AtomicBits& bits);
    virtual QString toString() const;

protected:
    AtomicBits stateBits;
};

// Same layout as BaseThreadState, with a breakable sleep and the pool wait.
class ORV_BASE_EXPORT BaseThread : public BaseThreadState
{
public:
    BaseThread() = default;
    ~BaseThread() override;

    // Sleeps in 10 ms steps while RUNNING is set, at most ms milliseconds.
    void sleep_breakable(unsigned int ms);
    static void wait_for_all(int ms);
};

} // namespace orv

#endif
