#ifndef ORV_LUMEX_EDITORS_XSCROLLEDITORPANEL_H
#define ORV_LUMEX_EDITORS_XSCROLLEDITORPANEL_H

#include <orv/lumex/lumex_export.h>

#include <QScrollArea>

namespace orv {

class XPanelTypeEditors;

// A scroll area around a vertical panel of typed editors, kept fitted to its editors.
class ORV_LUMEX_EXPORT XScrollEditorPanel : public QScrollArea
{
    Q_OBJECT
public:
    explicit XScrollEditorPanel(QWidget* parent = nullptr);
    XPanelTypeEditors* getPanelEditor() const { return m_panel; }
    void adaptWidth(int width);
    // as written for the original: sets the minimum and maximum width
    void adaptHeight(int value);
    void ensureLastWidgetIsVisible();

private:
    XPanelTypeEditors* m_panel = nullptr;
};

} // namespace orv

#endif
