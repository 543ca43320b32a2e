/*
 * Shows the form for one application above an "exec" and an "End" button. A click on "exec" turns
 * on process logging, reads the form into a record and hands it to the application runner.
 */
#include "WinRunProgram.h"

#include "gui/apps/PanelProgram.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppRunner.h"

#include <orv/Log.h>
#include <orv/XProcess.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>

#include <QHBoxLayout>

namespace testTroskar {

WinRunProgram::WinRunProgram(QWidget* parent) : orv::XTestWindow(parent, Qt::WindowFlags())
{
    orv::XMainPanel* content = createContentPanel(true);
    m_form = new troskar::PanelProgram();
    content->add(m_form, false);
    content->createSpacer();
    auto* row = new orv::XPanel(new QHBoxLayout());
    content->add(row, false);
    orv::XButton* exec = row->createButton(QStringLiteral("exec"), QString());
    row->createSpacer();
    orv::XButton* end = row->createButton(QStringLiteral("End"), QString());
    *exec = [this] { on_exec(); };
    *end = [this] { close(); };
}

WinRunProgram::~WinRunProgram() = default;

void WinRunProgram::on_exec()
{
    orv::logDebug("WinRunProgram::on_exec");
    // processes log their state changes, exit status and environment from now on
    orv::XProcess::atomicFlagDebug.store(true);
    // Read at each click, so the run uses what the fields hold at that moment.
    const troskar::XApp app = m_form->app_from_gui();
    // The namespace is needed: plain WinRunProgram would name this class, whose on_exec takes no
    // record.
    troskar::WinRunProgram::on_exec(app);
}

} // namespace testTroskar
