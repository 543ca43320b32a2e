#include <orv/lumex/editors/XScrollEditorPanel.h>

#include <orv/lumex/editors/XPanelTypeEditors.h>

namespace orv {

XScrollEditorPanel::XScrollEditorPanel(QWidget* parent) : QScrollArea(parent)
{
    m_panel = new XPanelTypeEditors(true);
    setWidget(m_panel);
    setWidgetResizable(true);
    XPanelTypeEditors* panel = m_panel;
    m_panel->listenerChanged.add([panel] { panel->adaptMinimumMaximumSize(); });
}

void XScrollEditorPanel::adaptWidth(int width)
{
    m_panel->setMinimumWidth(width);
    m_panel->setMaximumWidth(width);
}

void XScrollEditorPanel::adaptHeight(int value)
{
    m_panel->setMinimumWidth(value);
    m_panel->setMaximumWidth(value);
}

void XScrollEditorPanel::ensureLastWidgetIsVisible()
{
    if (m_panel->countChildren() < 1)
        return;
    ensureVisible(0, m_panel->sizeOfVerticalContents().height() - 1, 50, 50);
}

} // namespace orv
