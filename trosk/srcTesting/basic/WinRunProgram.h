#ifndef TESTTROSKAR_WINRUNPROGRAM_H
#define TESTTROSKAR_WINRUNPROGRAM_H

#include <orv/lumex/XTestWindow.h>

namespace troskar {
class PanelProgram;
}

namespace testTroskar {

// The one-application form with "exec", which runs the record as the application runner does,
// and "End".
class WinRunProgram : public orv::XTestWindow
{
public:
    explicit WinRunProgram(QWidget* parent = nullptr);
    ~WinRunProgram() override;

    troskar::PanelProgram* form() const { return m_form; }

    void on_exec();

private:
    troskar::PanelProgram* m_form = nullptr;
};

} // namespace testTroskar

#endif
