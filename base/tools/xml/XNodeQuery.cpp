/*
 * Finds nodes by slash-separated paths and writes such a path for a given node, going down by the
 * first matching child and up by the parent link.
 */
#include <orv/XNode.h>

#include <orv/Log.h>
#include <orv/Tokenizer.h>

namespace orv {

namespace {

// The first child of parent matching one step "type" or "type@name".
XNode* queryByOneToken(XNode* parent, const QString& step)
{
    QString type = step;
    QString name;
    if (step.contains(QLatin1Char('@'))) {
        const Tokenizer toks(step, QStringLiteral("@"));
        if (toks.size() != 2) {
            logDebug("query_by_oneToken - wrong token '$'", step);
            return nullptr;
        }
        type = toks.tokenAt(0);
        name = toks.tokenAt(1);
    }
    // The first match is final: if the first a has no b, a/b gives null even when a second a has
    // one.
    for (XNode* child : parent->children())
        if (child->isType(type) && (name.isEmpty() || child->isName(name)))
            return child;
    return nullptr;
}

// ".." above the root gives null.
XNode* walk(XNode* current, const Tokenizer& toks, unsigned int first)
{
    for (unsigned int i = first; i < toks.size() && current; ++i) {
        const QString step = toks.tokenAt(i);
        current = step == QLatin1String("..") ? current->parent() : queryByOneToken(current, step);
    }
    return current;
}

} // namespace

XNode* XNode::query(const QString& path)
{
    const Tokenizer toks(path, QStringLiteral("/"));
    const bool absolute = path.startsWith(QLatin1Char('/'));
    if (toks.size() == 0)
        return absolute ? root() : this;
    if (!absolute)
        return walk(this, toks, 0);
    XNode* r = root();
    // The first step of an absolute path stands for the root and is not compared with it, so the
    // walk starts at the second.
    if (toks.size() > 1)
        return walk(r, toks, 1);
    return isTypeName(toks.tokenAt(0)) ? this : r;
}

const XNode* XNode::query(const QString& path) const
{
    return const_cast<XNode*>(this)->query(path);
}

// Built from this node upwards, as in /list/item@x. Among unnamed children of one type, query()
// leads such a path to the first.
QString XNode::getQuery() const
{
    QString out;
    for (const XNode* n = this; n; n = n->parent()) {
        QString step = n->getType();
        if (n->hasName())
            step += QLatin1Char('@') + n->getName();
        out.prepend(QLatin1Char('/') + step);
    }
    return out;
}

} // namespace orv
