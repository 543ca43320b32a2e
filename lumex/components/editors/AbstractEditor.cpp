/*
 * Common base of the editor panels: it sets margins and spacing and supplies label handling,
 * delayed focus and a check for names. Labels are found by their type among the panel's children.
 */
#include <orv/lumex/editors/AbstractEditor.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <orv/lumex/XLabel.h>

#include <QLayout>
#include <QTimer>

namespace orv {

AbstractEditor::AbstractEditor(bool vertical, QWidget* parent) : XPanel(vertical)
{
    if (parent)
        setParent(parent);
    setMargins(2, 2, 2, 2);
    setSpacing(4);
}

AbstractEditor::~AbstractEditor() = default;

void AbstractEditor::setFocusMS(unsigned long long ms)
{
    // Passing this as the context makes Qt drop the call if the editor is destroyed before the
    // time is up.
    QTimer::singleShot(static_cast<int>(ms), this, [this] { setFocus(); });
}

// Only the first label among the children is widened; later ones keep their width, and without a
// label nothing happens.
void AbstractEditor::setMinWidthLabel(int width)
{
    const int n = countChildren();
    for (int i = 0; i < n; ++i) {
        if (auto* label = dynamic_cast<XLabel*>(widgetAt(i))) {
            label->setMinimumWidth(width);
            return;
        }
    }
}

// Without checkName any text passes, even an empty one. Otherwise a_1 passes, while a is too
// short, 1a starts with a digit and a.b contains a dot. A first letter such as é satisfies
// isLetter but fails in the loop, which accepts ASCII only.
bool AbstractEditor::parseStringGeneral(const QString& text, bool checkName) const
{
    if (!checkName)
        return true;
    if (text.size() < 2)
        return false;
    if (!text.at(0).isLetter()) {
        logWarning("AbstractEditor::parseStringGeneral, name must start_global with a letter ! - '$' not allowed",
                   QString(text.at(0)));
        return false;
    }
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok =
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!ok) {
            logWarning("AbstractEditor::parseStringGeneral, name, char '$' not allowed !", QString(c));
            return false;
        }
    }
    return true;
}

XLabel* AbstractEditor::insertLabelFront(const QString& text, int minWidth, int alignment)
{
    auto* label = new XLabel(text, QString());
    if (minWidth > 0)
        label->setMinimumWidth(minWidth);
    label->setAlignment(static_cast<Qt::Alignment>(alignment));
    insertAt(label, 0);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so the label
    // has to be shown explicitly.
    label->show();
    return label;
}

} // namespace orv
