#include <orv/lumex/editors/AbstractEditor.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace orv {

AbstractEditor::AbstractEditor(bool vertical, QWidget* parent) : QFrame(parent)
{
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
}

AbstractEditor::~AbstractEditor() = default;

void AbstractEditor::setFocusMS(unsigned long long ms)
{
    QTimer::singleShot(static_cast<int>(ms), this, [this] { setFocus(); });
}

void AbstractEditor::setMinWidthLabel(int width)
{
    const int n = countChildren();
    for (int i = 0; i < n; ++i) {
        if (auto* label = qobject_cast<QLabel*>(widgetAt(i))) {
            label->setMinimumWidth(width);
            return;
        }
    }
}

int AbstractEditor::countChildren() const
{
    return layout() ? layout()->count() : 0;
}

QWidget* AbstractEditor::widgetAt(int index) const
{
    if (!layout() || index < 0 || index >= layout()->count())
        return nullptr;
    QLayoutItem* item = layout()->itemAt(index);
    return item ? item->widget() : nullptr;
}

QWidget* AbstractEditor::add(QWidget* w, bool growable)
{
    if (!w)
        nullPointerHandling(__FILE__, __LINE__, "w == NULL");
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box)
        nullPointerHandling(__FILE__, __LINE__, "lay == NULL");
    box->addWidget(w, growable ? 1 : 0);
    listenerChildrenChanged.fire();
    return w;
}

void AbstractEditor::flickerBackground(QWidget* w, const QColor& color, unsigned int ms)
{
    if (!w)
        return;
    const QPalette before = w->palette();
    const bool autoFill = w->autoFillBackground();
    QPalette red = before;
    red.setColor(QPalette::Window, color);
    w->setAutoFillBackground(true);
    w->setPalette(red);
    QPointer<QWidget> guard(w);
    QTimer::singleShot(static_cast<int>(ms), w, [guard, before, autoFill] {
        if (!guard)
            return;
        guard->setPalette(before);
        guard->setAutoFillBackground(autoFill);
    });
}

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
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
                        || u == '_';
        if (!ok) {
            logWarning("AbstractEditor::parseStringGeneral, name, char '$' not allowed !", QString(c));
            return false;
        }
    }
    return true;
}

QLabel* AbstractEditor::insertLabelFront(const QString& text, int minWidth, int alignment)
{
    auto* label = new QLabel(text);
    if (minWidth > 0)
        label->setMinimumWidth(minWidth);
    QLayout* lay = layout();
    if (!lay)
        nullPointerHandling(__FILE__, __LINE__, "lay == NULL");
    if (auto* box = qobject_cast<QBoxLayout*>(lay))
        box->insertWidget(0, label, 0);
    else
        lay->addWidget(label);
    label->setParent(this);
    label->setAlignment(static_cast<Qt::Alignment>(alignment));
    label->show();
    listenerChildrenChanged.fire();
    return label;
}

} // namespace orv
