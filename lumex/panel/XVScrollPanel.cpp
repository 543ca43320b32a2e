#include <orv/lumex/XVScrollPanel.h>

#include <orv/lumex/XPanel.h>

#include <QScrollBar>
#include <QTimer>

namespace orv {

XVScrollPanel::XVScrollPanel(XPanel* parent) : inner(new XPanel(true)), throttle(new QTimer(this))
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setWidget(inner);
    throttle->setSingleShot(true);
    throttle->setInterval(100);
    QObject::connect(throttle, &QTimer::timeout, this, [this]() { listenerScroll.fire(); });
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { scrolled(); });
    QObject::connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int) { scrolled(); });
    if (parent)
        parent->add(this, true);
}

XVScrollPanel::~XVScrollPanel() = default;

void XVScrollPanel::setScrollInterval(int ms)
{
    throttle->setInterval(ms < 0 ? 0 : ms);
}

void XVScrollPanel::scrolled()
{
    if (!throttle->isActive())
        throttle->start();
}

std::vector<QWidget*> XVScrollPanel::get_visible_components() const
{
    std::vector<QWidget*> out;
    for (QWidget* w : inner->findChildren<QWidget*>()) {
        if (!w->visibleRegion().isEmpty())
            out.push_back(w);
    }
    return out;
}

} // namespace orv
