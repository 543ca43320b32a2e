#include <orv/XNode.h>

#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/StringTools.h>

#include <QSet>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace orv {

namespace {

bool endsIn64(const QString& key)
{
    return key.endsWith(QLatin1String("64"));
}

QString plainEntry(const QString& key, const QString& value)
{
    return key + QLatin1String(": '") + (endsIn64(key) ? base64_decode(value) : value) + QLatin1Char('\'');
}

void walkChildren(XNode* node, const std::function<bool(XNode*, unsigned int)>& visit, unsigned int depth)
{
    for (XNode* child : node->children()) {
        if (!visit(child, depth))
            return;
        walkChildren(child, visit, depth + 1);
    }
}

} // namespace

XNode* XNodeIterator::operator*() const
{
    return m_node ? const_cast<XNode*>(m_node)->nodeAt(static_cast<unsigned int>(m_index)) : nullptr;
}

void XNode::iterateTree(const std::function<bool(XNode*, unsigned int)>& visit)
{
    walkChildren(this, visit, 0);
}

MD5 XNode::getMD5(bool recursive) const
{
    MD5 md5;
    _getMD5(md5, recursive);
    md5.finalize();
    return md5;
}

void XNode::_getMD5(MD5& md5, bool recursive) const
{
    if (!m_text.isEmpty())
        md5.updateString(m_text);
    for (const auto& kv : getAttributes()) {
        md5.updateString(kv.first);
        md5.updateString(kv.second);
    }
    if (recursive)
        for (const XNode* child : m_children)
            child->_getMD5(md5, true);
}

bool XNode::checkDuplicateNames() const
{
    QSet<QString> keys;
    for (const XNode* child : m_children) {
        QString key;
        if (child->hasName()) {
            key = child->getType() + QLatin1Char('@') + child->getName();
            if (keys.contains(key)) {
                logWarning("XNode::checkDuplicateNames - '$' already exists !", key);
                return true;
            }
        }
        keys.insert(key);
        if (child->hasChildren() && child->checkDuplicateNames())
            return true;
    }
    return false;
}

void XNode::showContents(unsigned int indent, unsigned int level, EntryFormatter formatter) const
{
    QString line = QLatin1Char('<') + m_type + QLatin1Char('>') + QStringLiteral(" [%1]").arg(size());
    if (hasAttributes()) {
        QStringList entries;
        for (const auto& kv : getAttributes()) {
            if (endsIn64(kv.first) || !formatter)
                entries << plainEntry(kv.first, kv.second);
            else
                entries << formatter(kv.first, kv.second);
        }
        line += QLatin1String(" {") + entries.join(QLatin1String(", ")) + QLatin1Char('}');
    }
    if (hasText())
        line += QLatin1String(" \"") + m_text + QLatin1Char('"');
    logAtLevel(level, indent, line);
    for (const XNode* child : m_children)
        child->showContents(indent + 4, level, formatter);
}

void XNode::show_pure_console(unsigned int indent) const
{
    QString line = QString(static_cast<int>(indent), QLatin1Char(' ')) + QLatin1Char('<') + m_type + QLatin1Char('>')
                   + QStringLiteral(" [%1]").arg(size());
    QStringList entries;
    for (const auto& kv : getAttributes())
        entries << plainEntry(kv.first, kv.second);
    line += QLatin1String(" {") + entries.join(QLatin1String(", ")) + QLatin1Char('}');
    if (hasText())
        line += QLatin1String(" \"") + m_text + QLatin1Char('"');
    Logger::printToCout(line);
    for (const XNode* child : m_children)
        child->show_pure_console(indent + 4);
}

QString XNode::toStringForQTreeView() const
{
    QString out = m_type;
    for (const auto& kv : getAttributes())
        out += QLatin1String(", ") + kv.first + QLatin1String("='") + kv.second + QLatin1Char('\'');
    if (hasText())
        out += QLatin1String(", {") + m_text.trimmed() + QLatin1Char('}');
    return out;
}

void XNode::remove_all_pointer()
{
    XNode* r = root();
    r->m_pointer = nullptr;
    r->iterateTree([](XNode* n, unsigned int) {
        n->m_pointer = nullptr;
        return true;
    });
}

// ---- collectors ----

XNodeInfoCollector::~XNodeInfoCollector() = default;

void XNodeInfoCollector::collectXNodeContents() {}

XNodeInfoCollectorStandard XNodeInfoCollectorStandard::collectorStandard;

QString XNodeInfoCollectorStandard::toString() const
{
    return m_node ? m_node->toStringForQTreeView() : QString();
}

void CHECK_NODE(const QString&, XNode* node, const QString&)
{
    if (node)
        return;
    Logger::quit();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::exit(1);
}

} // namespace orv
