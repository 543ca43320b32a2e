#ifndef ORV_LUMEX_APPENDERGUI_H
#define ORV_LUMEX_APPENDERGUI_H

#include <orv/Appender.h>
#include <orv/XAtomic.h>
#include <orv/lumex/log/ModelLogMessageGui.h>
#include <orv/lumex/lumex_export.h>

#include <atomic>
#include <vector>

namespace orv {

class RendererModelLogMessages;

// The logger's appender for the log window: copies every message into its model and
// posts a view refresh to the GUI thread once the window has been shown.
class ORV_LUMEX_EXPORT AppenderGui : public Appender
{
public:
    static constexpr int MAX_EARLY_MESSAGES = 100;

    AppenderGui();
    ~AppenderGui() override;

    void append(LogMessage* msg) override;
    bool isAppenderGUI() const override { return true; }

    ModelLogMessageGui& getModel() { return model; }
    // called by the log window's message component; from then on messages go to the model
    void setRendererModel(RendererModelLogMessages* view);
    bool isAttached() const { return attached.load(); }

    static XAtomic<bool> atomicFlagReady;

private:
    ModelLogMessageGui model;
    std::atomic<RendererModelLogMessages*> rendererModel{nullptr};
    std::atomic<bool> attached{false};
    // copies of the messages that arrived before the window existed (consumer thread only)
    std::vector<LogMessage*> earlyMessages;
    // one refresh in flight at a time
    std::atomic<bool> refreshPending{false};
};

// The process's single GUI appender, made on the first call.
ORV_LUMEX_EXPORT Appender* createAppenderGui();

} // namespace orv

#endif
