#ifndef TROSKAR_PANELSEARCH_H
#define TROSKAR_PANELSEARCH_H

#include <orv/lumex/XPanel.h>

#include <QColor>
#include <QString>

class QMenu;

namespace orv {
class XButton;
class XColorLabel;
class XComboBox;
template <typename T>
class XTypedComboBox;
class XLabel;
struct XNode;
namespace dadi {
class XContentFilter;
}
} // namespace orv

namespace troskar {

// One search bar of the text preview panel; bar n fills the hit layer 1000 + n of the text view.
// Pattern with history, regular-expression switch, layer colour, scope, hit count, clear and
// search buttons. The text preview panel gives the buttons and the colour label their work.
class PanelSearch : public orv::XPanel
{
public:
    PanelSearch();
    ~PanelSearch() override;

    // builds the bar; number 0, 1 or 2
    void ini(unsigned int number);
    void from_node(orv::XNode* node);
    void to_node(orv::XNode* node) const;
    void set_content_filter(const orv::dadi::XContentFilter& filter);
    void set_hits(unsigned long long count);
    // appends the pattern unless the history holds exactly that text
    void add_history(const QString& text);
    QColor color() const;
    unsigned int get_number() const { return number; }

    // the value of the selected scope item; ERROR and 0 when the item holds none
    unsigned int scope() const;
    // selects the item of that scope value (with signals); WARN and false when none holds it
    bool select_scope(unsigned int value);
    // the switch counts only while it is offered (configuration flagRegEx)
    bool is_reg_ex() const;
    // the context menu of the pattern field: the editor's standard entries and "Delete History"
    QMenu* createPatternMenu();
    // beside the field, in red: why its text cannot be searched; an empty reason hides it. It goes
    // with the next change of the text.
    void show_problem(const QString& reason);

    QString toString() override;

    // the bar's colour when no stored colour replaces it
    static QColor default_color(unsigned int number, bool darkStyle);

    orv::XComboBox* patternCombo = nullptr;
    orv::XButton* regexButton = nullptr;
    orv::XLabel* hitsLabel = nullptr;
    orv::XColorLabel* colorLabel = nullptr;
    orv::XButton* clearButton = nullptr;
    orv::XButton* searchButton = nullptr;
    orv::XTypedComboBox<unsigned int>* scopeCombo = nullptr;
    orv::XLabel* problemLabel = nullptr;

private:
    unsigned int number = 0;
};

} // namespace troskar

#endif
