/*
 * Puts widgets into a panel's layout, takes them out again and looks up children by name. Adding
 * and removing both need the layout to exist and fire listenerChanged once the change is done.
 */
#ifndef ORV_LUMEX_INLINE_XPANEL_INLINE_H
#define ORV_LUMEX_INLINE_XPANEL_INLINE_H

// add<T> and remove<T> of XPanel, instantiated for the program's own widget classes too.

#include <orv/ErrorHandling.h>
#include <orv/Log.h>

#include <QDebug>
#include <QLayout>

#include <cstdio>

namespace orv {

template <typename T>
T* XPanel::add(T* w, bool growable)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("w == NULL"));
    if (!lay) {
        std::printf("XPanel::add, lay == nullptr !\n");
        std::fflush(stdout);
        ORV_FATAL_NULL(QStringLiteral("lay == NULL"));
    }
    QWidget* widget = static_cast<QWidget*>(w);
    // A second add of the same widget changes nothing: growable is ignored and listenerChanged
    // does not fire, yet the caller still gets w back.
    if (containsWidget(widget)) {
        logError("XPanel::add, w already in container");
        return w;
    }
    lay->addWidget(widget);
    if (growable)
        setGrowable(widget);
    // The panel becomes the Qt parent and so deletes the widget along with itself.
    widget->setParent(this);
    listenerChanged.fire();
    return w;
}

template <typename T>
void XPanel::remove(T* w, bool deleteWidget)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("w == NULL"));
    if (!lay)
        ORV_FATAL_NULL(QStringLiteral("lay == NULL"));
    QWidget* widget = static_cast<QWidget*>(w);
    // This only ends the layout's control. Without deleteWidget the widget stays a child of its
    // parent, so the caller must move, hide or delete it.
    lay->removeWidget(widget);
    if (deleteWidget)
        delete widget;
    // With deleteWidget the object is already gone here, so listeners must not use a pointer they
    // kept to it.
    listenerChanged.fire();
}

template <typename W>
W* XPanel::xDadi(const QString& name, Qt::FindChildOptions options, bool mustExist) const
{
    W* w = findChild<W*>(name, options);
    if (!w && mustExist) {
        qDebug().noquote() << "XPanel::xDadi, widget == nullptr, name:'" + name + "'";
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    }
    return w;
}

} // namespace orv

#endif
