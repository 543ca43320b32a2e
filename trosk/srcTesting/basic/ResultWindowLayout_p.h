#ifndef TESTTROSKAR_RESULTWINDOWLAYOUT_P_H
#define TESTTROSKAR_RESULTWINDOWLAYOUT_P_H

#include "gui/PanelResults.h"

#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTestWindow.h>

#include <QSizePolicy>

namespace testTroskar {

// The layout both result windows share: the result panel over a row with the status label and
// "&end". The panel is set up before it is returned.
inline void buildResultLayout(orv::XTestWindow& window, troskar::PanelResults*& panel, orv::XLabel*& status)
{
    orv::XMainPanel* content = window.createContentPanel(true);
    QSizePolicy grow(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    grow.setHorizontalStretch(1);
    grow.setVerticalStretch(1);
    panel = new troskar::PanelResults();
    panel->setSizePolicy(grow);
    content->add(panel, true);
    panel->setup();

    orv::XPanel* row = content->createPanelHorizontal(false);
    status = row->createLabel(QString(), false);
    status->setSizePolicy(grow);
    orv::XButton* end = row->createButton(QStringLiteral("&end"), QString());
    orv::XTestWindow* w = &window;
    *end = [w] { w->close(); };
}

} // namespace testTroskar

#endif
