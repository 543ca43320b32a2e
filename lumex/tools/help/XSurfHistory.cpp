/*
 * Keeps the visited links in one list together with the index of the current one. Adding a link
 * moves the index to the end, and stepping back or forward moves it by one and returns the link
 * there. At either end of the list the step returns an empty string and leaves the index alone.
 */
#include <orv/lumex/help/XSurfHistory.h>

#include <orv/Log.h>

#include <utility>

namespace orv {

XAtomic<bool> XSurfHistory::atomicFlagDebug(false);

XSurfHistory::XSurfHistory() = default;

XSurfHistory::XSurfHistory(const XSurfHistory& other) = default;

XSurfHistory::XSurfHistory(XSurfHistory&& other) noexcept : stack(std::move(other.stack)), indexHist(other.indexHist)
{
    // A moved-from list has unspecified content, so it is emptied along with its index.
    other.stack.clear();
    other.indexHist = 0;
}

XSurfHistory& XSurfHistory::operator=(const XSurfHistory& other) = default;

XSurfHistory& XSurfHistory::operator=(XSurfHistory&& other) noexcept
{
    // Without this test, moving an object onto itself would end in an empty history.
    if (this != &other) {
        stack = std::move(other.stack);
        indexHist = other.indexHist;
        other.stack.clear();
        other.indexHist = 0;
    }
    return *this;
}

XSurfHistory::~XSurfHistory() = default;

void XSurfHistory::addSurfLink(const QString& link)
{
    if (atomicFlagDebug.load())
        logDebug("XSurfHistory::addSurfLink, ln '$'", link);
    stack.append(link);
    indexHist = stack.size() - 1;
}

QString XSurfHistory::moveBack()
{
    if (atomicFlagDebug.load())
        logDebug("XSurfHistory::moveBack");
    // Covers both an empty history and the oldest entry.
    if (indexHist <= 0)
        return QString();
    --indexHist;
    return stack.value(indexHist);
}

QString XSurfHistory::moveForward()
{
    if (atomicFlagDebug.load())
        logDebug("XSurfHistory::moveForward");
    // With an empty list this compares 0 < -1, so nothing is read.
    if (indexHist < stack.size() - 1) {
        ++indexHist;
        return stack.value(indexHist);
    }
    return QString();
}

QString XSurfHistory::moveHome(const QString& home)
{
    if (atomicFlagDebug.load())
        logDebug("XSurfHistory::moveHome, history deleted!");
    if (stack.isEmpty())
        return QString();
    // Held as a copy because the list it may come from is cleared next.
    const QString target = home.isEmpty() ? stack.first() : home;
    stack.clear();
    stack.append(target);
    indexHist = 0;
    return target;
}

void XSurfHistory::show(unsigned int indent) const
{
    logDebug(indent, "XSurfHistory, stackSize:$, indexHist:$", stack.size(), indexHist);
    for (int i = 0; i < stack.size(); ++i) {
        if (i == indexHist)
            logDebug(indent + 4, "-> $", stack[i]);
        else
            logDebug(indent + 4, stack[i]);
    }
}

} // namespace orv
