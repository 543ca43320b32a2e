/*
 * Writes node trees as XML text to strings, byte arrays, memory blocks and files, and converts
 * between resource paths stored in a tree and paths on disk. All text comes from appendToString,
 * which loops over a chain of top-level siblings and lets appendElement write one element with its
 * real children. Values and text are escaped so that the reader gets them back through entities
 * and character references. The path methods take the folder of the file stored at the root as
 * their base.
 */
#include <orv/XNode.h>

#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/SaveFile.h>
#include <orv/StringTools.h>
#include <orv/XMem.h>
#include <orv/XStringStream.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace orv {

namespace {

const QString MARK_RESOURCE = QStringLiteral(":RESOURCE");

void appendCharRef(QString& out, QChar c)
{
    out += QLatin1String("&#");
    out += QString::number(c.unicode());
    out += QLatin1Char(';');
}

// & < > " ' as entities; tab, line feed and carriage return as character references.
void appendAttributeValue(QString& out, const QString& value)
{
    // Unchanged stretches are copied in one go: run marks where the pending stretch starts. For
    // a<b the loop appends a, then &lt;, and b follows after the loop. Literal tabs and line
    // breaks would reach a reader as blanks, since XML normalises white space in attributes.
    const QChar* p = value.constData();
    const QChar* e = p + value.size();
    const QChar* run = p;
    for (; p < e; ++p) {
        const ushort u = p->unicode();
        const char* rep = nullptr;
        switch (u) {
        case '&':
            rep = "&amp;";
            break;
        case '<':
            rep = "&lt;";
            break;
        case '>':
            rep = "&gt;";
            break;
        case '"':
            rep = "&quot;";
            break;
        case '\'':
            rep = "&apos;";
            break;
        case '\t':
            rep = "&#9;";
            break;
        case '\n':
            rep = "&#10;";
            break;
        case '\r':
            rep = "&#13;";
            break;
        default:
            // Goes on with the for loop, leaving the character in the pending stretch.
            continue;
        }
        out.append(run, static_cast<int>(p - run));
        out += QLatin1String(rep);
        run = p + 1;
    }
    out.append(run, static_cast<int>(e - run));
}

// & < > as entities; white space at either end as character references (the reader trims).
void appendText(QString& out, const QString& text)
{
    // Two blanks, a b and one more blank become &#32;&#32;a b&#32;, with the inner blank left as
    // it is. Text of nothing but white space is used up by the first loop; te then stops at b, so
    // no character is written twice.
    const QChar* b = text.constData();
    const QChar* e = b + text.size();
    while (b < e && b->isSpace())
        appendCharRef(out, *b++);
    const QChar* te = e;
    while (te > b && te[-1].isSpace())
        --te;
    const QChar* run = b;
    for (const QChar* p = b; p < te; ++p) {
        const ushort u = p->unicode();
        const char* rep = u == '&' ? "&amp;" : u == '<' ? "&lt;" : u == '>' ? "&gt;" : nullptr;
        if (!rep)
            continue;
        out.append(run, static_cast<int>(p - run));
        out += QLatin1String(rep);
        run = p + 1;
    }
    out.append(run, static_cast<int>(te - run));
    for (const QChar* p = te; p < e; ++p)
        appendCharRef(out, *p);
}

// Capped, so that deep nesting cannot make the text many times larger than the tree.
// Deepest nesting of the written text; top-level siblings stand beside their parent.
int writtenDepth(const XNode& node)
{
    // The node itself counts as 1, so a root with a child and a grandchild gives 3. A sibling
    // takes the depth of the node it hangs under.
    int deepest = 0;
    std::vector<std::pair<const XNode*, int>> todo{{&node, 1}};
    while (!todo.empty()) {
        const auto [n, depth] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, depth);
        for (const XNode* child : n->children())
            todo.emplace_back(child, child->isTopLevelSibling() ? depth : depth + 1);
    }
    return deepest;
}

void appendIndent(QString& out, int n)
{
    // A negative indent gives none, and beyond the limit deeper levels all start in the same
    // column.
    n = qBound(0, n, XNode::MAX_WRITE_INDENT);
    if (n > 0)
        out.resize(out.size() + n, QLatin1Char(' '));
}

void appendAttributes(QString& out, const XNode& node, int indent)
{
    const auto& attributes = node.getAttributes();
    std::size_t i = 0;
    int sum = 0;
    for (const auto& kv : attributes) {
        out += kv.first;
        out += QLatin1String("=\"");
        appendAttributeValue(out, kv.second);
        out += QLatin1String("\" ");
        sum += kv.first.size() + kv.second.size();
        ++i;
        // Lengths are counted before escaping and without quotes. With attributes of 60, 50 and 40
        // characters the sum passes 140 at the third, so a fourth starts a new line. No break
        // follows the last attribute.
        if (sum > 140 && i < attributes.size()) {
            out += QLatin1Char('\n');
            appendIndent(out, indent + 8);
            sum = 0;
        }
    }
}

} // namespace

// ---- element text ----

namespace {

// A node whose children are all top-level siblings counts as 0, so it is closed before they are
// written.
int ownChildren(const XNode& node)
{
    int n = 0;
    for (const XNode* child : node.children())
        if (!child->isTopLevelSibling())
            ++n;
    return n;
}

void appendEndTag(QString& out, const QString& type)
{
    out += QLatin1String("</");
    out += type;
    out += QLatin1String(">\n");
}

} // namespace

// Writes node and all but the last of its top-level siblings, and returns that last one for the
// caller to go on with. A parsed chain, where each element holds one sibling, therefore takes no
// recursion.
const XNode* XNode::appendElement(QString& out, const XNode& node, int indent)
{
    appendIndent(out, indent);
    out += QLatin1Char('<');
    out += node.m_type;
    const XNode* next = nullptr; // the last top-level sibling, written after this element
    if (ownChildren(node) > 0) {
        if (node.hasAttributes()) {
            out += QLatin1Char(' ');
            appendAttributes(out, node, indent);
        }
        out += QLatin1String(">\n");
        // Text stands before the first child, as a node has one text and no record of where it lay
        // between children.
        if (node.hasText())
            appendText(out, node.textRef());
        for (const XNode* child : node.m_children)
            if (!child->isTopLevelSibling())
                appendToString(out, *child, indent + 4);
        appendIndent(out, indent);
        appendEndTag(out, node.m_type);
    } else {
        if (node.hasAttributes()) {
            out += QLatin1Char(' ');
            appendAttributes(out, node, indent);
        }
        if (node.hasText()) {
            out += QLatin1Char('>');
            appendText(out, node.textRef());
            // Without text an element with attributes is written as <a x="1" />. One without
            // either becomes <a/> or, with atomicWriteFullEmptyTags set, <a></a>.
            appendEndTag(out, node.m_type);
        } else if (node.hasAttributes() || !atomicWriteFullEmptyTags) {
            out += QLatin1String("/>\n");
        } else {
            out += QLatin1Char('>');
            appendEndTag(out, node.m_type);
        }
    }
    for (const XNode* child : node.m_children) {
        if (!child->isTopLevelSibling())
            continue;
        // A sibling is written once another one turns up behind it. With s1 and s2, s1 is written
        // here with its own chain, and s2 is returned.
        if (next)
            appendToString(out, *next, indent);
        next = child;
    }
    return next;
}

void XNode::appendToString(QString& out, const XNode& node, int indent)
{
    // a chain of top-level siblings is written one after the other, without recursion
    for (const XNode* n = &node; n;)
        n = appendElement(out, *n, indent);
}

void XNode::appendToStream(XStringStream& stream, const XNode& node, int indent)
{
    QString text;
    appendToString(text, node, indent);
    stream << text;
}

QString XNode::allAsString(unsigned int indent) const
{
    QString text;
    appendToString(text, *this, static_cast<int>(indent));
    return text;
}

QString XNode::saveNodeToString(const XNode& node)
{
    return node.allAsString(0);
}

// Appends to out and keeps what is already in it.
void XNode::saveNodeToQByteArray(const XNode& node, QByteArray& out)
{
    out += node.allAsString(0).toUtf8();
}

// size is a minimum for the block. A text of 100 bytes with size 256 gives a block of 256 bytes
// with the text at its start; with 0, or a size not above 100, the text alone sets the length.
void XNode::saveNodeToXMem(const XNode& node, XMem& mem, unsigned int size)
{
    const QByteArray bytes = node.allAsString(0).toUtf8();
    if (size != 0 && size > static_cast<unsigned int>(bytes.size())) {
        mem.reAlloc(size, 0);
        std::memcpy(mem.mem(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } else {
        mem.set_raw_data(bytes);
    }
}

bool XNode::saveNodeToXml(const QString& path, const QString& comment) const
{
    return saveNodeToXml(path, comment, nullptr);
}

// Each failure is logged, put into why if given, and ends in false. On success why is left
// untouched.
bool XNode::saveNodeToXml(const QString& path, const QString& comment, QString* why) const
{
    if (atomicFlagDebug)
        logDebug("XNode::saveNodeToXml, path '$'", path);
    if (path.isEmpty()) {
        logError("XNode::saveNodeToXml, cannot write file '$'", path);
        if (why)
            *why = QStringLiteral("no file name");
        return false;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    QString folderWhy;
    if (!makeFolderPath(QFileInfo(target).absolutePath(), &folderWhy)) {
        logError("XNode::saveNodeToXml, cannot mkDirPath path for file '$': $", target, folderWhy);
        if (why)
            *why = folderWhy;
        return false;
    }
    // Tested before any text is built, because writing recurses once for each level of real
    // children.
    if (writtenDepth(*this) > MAX_DEPTH) {
        logError("XNode::saveNodeToXml, cannot write file '$': nested deeper than $ levels", target, MAX_DEPTH);
        if (why)
            *why = QStringLiteral("nested deeper than %1 levels").arg(MAX_DEPTH);
        return false;
    }
    // The encoding named here has to match the toUtf8() call below.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
    if (!comment.isEmpty())
        text += QLatin1String("<!--\n") + comment + QLatin1String("\n-->\n\n");
    appendToString(text, *this, 0);
    const QByteArray bytes = text.toUtf8();
    QString reason;
    if (!saveFileBytes(target, bytes, &reason)) {
        logError("XNode::saveNodeToXml, cannot write file '$': $", target, reason);
        if (why)
            *why = reason;
        return false;
    }
    return true;
}

// ---- resource paths ----

void XNode::setFile(const QString& file)
{
    root()->setOwnFile(file);
}

QDir XNode::getDir() const
{
    return QFileInfo(root()->getFile()).absoluteDir();
}

bool XNode::isResourceFile() const
{
    return root()->getFile() == MARK_RESOURCE;
}

// A relative path is joined to the folder of the document, not to the current folder of the
// process.
QString XNode::absolutePath(const QString& path) const
{
    if (QFileInfo(path).isAbsolute())
        return path;
    return getDir().filePath(path);
}

// For a document in /data/doc, /data/doc/img/a.png becomes img/a.png. /data/b.png would need
// ../b.png and is returned as an absolute path.
QString XNode::buildResourcePath(const QString& path) const
{
    const QDir dir = getDir();
    const QString rel = dir.relativeFilePath(path);
    if (rel.contains(QLatin1String("..")))
        return dir.absoluteFilePath(path);
    return rel;
}

// A stored path that does not exist gives way to def. Without a def it is returned all the same,
// so the caller learns where the file was expected.
QString XNode::pathResource(const QString& key, const QString& def) const
{
    const QString value = getString(key, QString());
    if (value.isEmpty())
        return def;
    const QString abs = getDir().absoluteFilePath(value);
    if (def.isEmpty() || fileExists(abs))
        return abs;
    return def;
}

// A path that leads out of the document folder is ignored unless allowParent is set, and the key
// then keeps its old value.
void XNode::setPathResource(const QString& key, const QString& path, bool allowParent)
{
    const QString rel = getDir().relativeFilePath(path);
    if (allowParent || !rel.contains(QLatin1String("..")))
        setString(key, rel);
}

// A free base name is returned as it is. The name is not reserved, so a second call before a node
// takes it gives the same one. After 1000000 steps the last candidate is returned untested.
QString XNode::createUniqueName(const QString& base) const
{
    logDebug("XNode::createUniqueName, strBaseName:'$'", base);
    QString candidate = base;
    for (int i = 0; i < 1000000 && containsNode_Name(candidate); ++i)
        candidate = createNextNumberString(candidate);
    return candidate;
}

} // namespace orv
