/*
 * Turns XML text from files, Qt resources, strings and memory into trees of XNode, and copies or
 * moves the contents of such trees. The entry points get the text, set up a ParseRun and call
 * scanText, where an XNodeBuilder links a node for each element it accepts from the scanner. In a
 * document read with XmlTrust::OwnFile, an INCLUDE element leads through parseFileRun back into
 * scanText. The control carries cancel, progress and result between a file parse and its caller. A
 * returned tree belongs to the caller; null stands for failure, a cancel or a text without
 * elements.
 */
#include <orv/XNode.h>

#include <orv/EnvTools.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/Logger.h>
#include <orv/SaxParser.h>
#include <orv/StringTools.h>
#include <orv/ThreadTools.h>
#include <orv/TimeTools.h>
#include <orv/XMem.h>
#include <orv/XNodeParseControl.h>
#include <orv/XmlNodeCreator.h>

#include <QFile>
#include <QSet>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace orv {

// Handed on by value, yet creator and chain are references: a nested run has its own includeDepth
// but works on the one common chain. The set and the fallback creator therefore live as locals in
// the entry points until the scan is over.
struct ParseRun
{
    const XmlNodeCreator& creator;
    XmlTrust trust;
    int includeDepth;
    QSet<QString>& chain; // canonical paths of the documents being parsed
};

namespace {

// An attribute with this key is dropped on reading, whatever the trust, so a document cannot bring
// its own value for it.
const QString KEY_POINTER = QStringLiteral("_pointer");
const QString TYPE_INCLUDE = QStringLiteral("INCLUDE");
const QString MARK_MEMORY = QStringLiteral(":MEMORY");

// The text of a regular file, decoded as UTF-8 straight from a read-only mapping. Files past
// XNode::MAX_FILE_BYTES are refused: their text would not fit one string. noMemory tells when
// the text did not fit into memory.
QString readTextFile(const QString& path, bool& noMemory)
{
    noMemory = false;
    QFile f(path);
    QString why;
    if (!openRegularFile(f, QIODevice::ReadOnly, &why)) {
        if (QFileInfo::exists(path))
            logError("XNode::parseFile, '$' is not read: $", path, why);
        return QString();
    }
    if (f.size() <= 0)
        return QString();
    if (f.size() > XNode::MAX_FILE_BYTES) {
        logError("XNode::parseFile, file '$' is too large ($ bytes, at most $)", path, f.size(), XNode::MAX_FILE_BYTES);
        return QString();
    }
    // fromUtf8 copies, so the text outlives the mapping, which ends with f. If the file cannot be
    // mapped, readAll steps in, at the cost of holding bytes and text in memory together.
    try {
        if (const uchar* p = f.map(0, f.size()))
            return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<int>(f.size()));
        const QByteArray bytes = f.readAll();
        return QString::fromUtf8(bytes.constData(), std::max(0, bytes.size()));
    } catch (const std::bad_alloc&) {
        noMemory = true;
    }
    // Reached through the handler alone, when the buffer of readAll is already freed again.
    logError("XNode::parseFile, no memory for the text of '$'", path);
    return QString();
}

// Declared ahead because XNodeBuilder::include calls it, while its body needs scanText and so the
// complete builder.
XNode* parseFileRun(const QString& path, ParseRun run);

} // namespace

// Builds the node tree from the scanner's callbacks.
class XNodeBuilder : public SaxParser
{
public:
    XNodeBuilder(ParseRun run, std::shared_ptr<XNode_Parse_Control> shared) : m_run(run), m_shared(std::move(shared)) {}
    // Frees the tree that takeRoot() has not handed out, so the nodes linked by a failed scan go
    // with the builder.
    ~XNodeBuilder() override { delete m_root; }

    bool scan(XNode_Parse_Control& control) { return parse(control); }
    // Clears m_root as it hands the tree over, or the destructor would delete it too. Elements
    // still on the stack have not been trimmed yet, since inspectTypeAttribs does that when a
    // later element arrives and none came.
    XNode* takeRoot()
    {
        XNode* r = m_root;
        m_root = nullptr;
        for (XNode* open : m_stack)
            fitChildren(open);
        if (r)
            fitChildren(r); // documents often have one long list at the top
        return r;
    }
    bool hasRoot() const { return m_root != nullptr; }

protected:
    bool inspectTypeAttribs(const QString& type, std::map<QString, QString>& attributes, int depth) override;
    void inspectText(const QString& text, int depth) override;
    // The builder holds the shared pointer besides the plain reference passed in here, because
    // notify needs shared ownership of the control.
    bool progress(XNode_Parse_Control& control) override
    {
        if (AbstractSaxHelper::progress(control))
            return true;
        if (m_shared)
            XNode_Parse_Control::notify(m_shared);
        return false;
    }

private:
    void include(XNode* parent, std::map<QString, QString>& attributes);
    static void fitChildren(XNode* node)
    {
        if (node && node->m_children.capacity() > node->m_children.size())
            node->m_children.shrink_to_fit();
    }

    ParseRun m_run;
    std::shared_ptr<XNode_Parse_Control> m_shared;
    XNode* m_root = nullptr;
    // The next element at depth 1 is hung under this one, so top-level elements form a chain: with
    // a, b and c at the top, b becomes a child of a, and c a child of b.
    XNode* m_lastTop = nullptr;
    std::vector<XNode*> m_stack; // the open elements by depth; null for skipped ones
};

bool XNodeBuilder::inspectTypeAttribs(const QString& type, std::map<QString, QString>& attributes, int depth)
{
    // Depth counts from 1 and the stack from 0: an element at depth 3 has its parent at index 1
    // and its own slot at index 2. Cutting the stack to level drops the elements closed since the
    // last call and leaves the parent at the back.
    const std::size_t level = static_cast<std::size_t>(depth - 1);
    if (m_stack.size() > level) {
        // closed elements keep no spare room in their child lists; a top-level element still
        // takes the next one as its last child
        for (std::size_t i = std::max<std::size_t>(level, 1); i < m_stack.size(); ++i)
            fitChildren(m_stack[i]);
        m_stack.resize(level);
    }
    // At depth 1 the parent is null for the first element. Deeper down a null parent marks a
    // skipped element, and pushing another null carries the skip on to everything inside it.
    XNode* parent = depth == 1 ? m_lastTop : m_stack.back();
    if (depth > 1 && !parent) {
        m_stack.push_back(nullptr); // inside a skipped element
        return true;
    }
    // The map is sorted by key, so an empty key can only be its first entry.
    if (!attributes.empty() && attributes.begin()->first.isEmpty()) {
        logError("OrvSaxParser::inspectTypeAttribs, ((($))), key == '' - problems", getFile());
        return false;
    }
    // With any other trust INCLUDE is an ordinary element, and $(...) in attribute values stays as
    // written. The null pushed here skips whatever is nested inside the INCLUDE element itself.
    if (m_run.trust == XmlTrust::OwnFile && type == TYPE_INCLUDE) {
        include(parent, attributes);
        m_stack.push_back(nullptr);
        return true;
    }
    attributes.erase(KEY_POINTER);
    if (m_run.trust == XmlTrust::OwnFile)
        for (auto& kv : attributes)
            if (kv.second.contains(QLatin1String("$(")))
                kv.second = replaceEnv(kv.second);

    XNode* node = m_run.creator.create(type);
    if (!m_root) {
        m_root = node;
        // setFile, getDir and isResourceFile all go through root(), so the path is stored there.
        node->setOwnFile(getFile());
    } else if (!node->hasName() && !node->hasChildren()) {
        // nothing addNode would refuse: linked in O(1), however deep the parent lies
        parent->m_children.push_back(node);
        node->m_parent = parent;
        node->setTopLevelSibling(depth == 1);
    } else if (!parent->addNode(node, false)) {
        delete node;
        m_stack.push_back(nullptr);
        return true;
    } else {
        node->setTopLevelSibling(depth == 1);
    }
    // Attributes come after the linking, so the tests above see the node as the creator made it,
    // without anything from the document.
    node->adoptAttributes(attributes);
    if (depth == 1) {
        // The former top-level element has just taken node as its last child. From here on new
        // children go to node or below it, so the spare room can go.
        if (m_lastTop)
            fitChildren(m_lastTop);
        m_lastTop = node;
    }
    m_stack.push_back(node);
    return true;
}

void XNodeBuilder::inspectText(const QString& text, int depth)
{
    const std::size_t index = static_cast<std::size_t>(depth - 1);
    // Text in a skipped element finds null in its slot and is dropped silently, while text without
    // a slot gets the warning. At depth 0 the index would wrap round to the largest size_t.
    if (depth < 1 || index >= m_stack.size()) {
        logWarning("OrvSaxParser::inspectText, depth:$ > stackNodes.size():$", depth - 1, m_stack.size());
        return;
    }
    if (m_stack[index])
        m_stack[index]->setText(text);
}

void XNodeBuilder::include(XNode* parent, std::map<QString, QString>& attributes)
{
    const QString name = replaceEnv(attributes[QStringLiteral("file")]);
    if (!parent) {
        logWarning("XNode::inspectTypeAttribs, INCLUDE '$' as the first element is skipped", name);
        return;
    }
    // A relative name is resolved against the folder of the document. Text parsed from memory has
    // no path, and a leading colon marks a Qt resource, so neither has a folder on disk to start
    // from.
    if (getFile().isEmpty() || getFile().startsWith(QLatin1Char(':'))) {
        logWarning("XNode::inspectTypeAttribs, INCLUDE '$' without a document folder is skipped", name);
        return;
    }
    if (m_run.includeDepth >= XNode::MAX_INCLUDE_DEPTH) {
        logWarning("XNode::inspectTypeAttribs, INCLUDE '$' nested deeper than $ levels is skipped", name,
                   XNode::MAX_INCLUDE_DEPTH);
        return;
    }
    const QDir dir = QFileInfo(getFile()).absoluteDir();
    const QString path = QDir::cleanPath(dir.absoluteFilePath(QDir::fromNativeSeparators(name)));
    const QFileInfo info(path);
    // An empty name resolves to the document's own folder, which does exist, so it needs a test of
    // its own.
    if (name.isEmpty() || !info.exists()) {
        logDebug("XNode::inspectTypeAttribs, file '$' does not exist", path);
        return;
    }
    // Both sides are canonical, so a link inside the folder is judged by its target. The added
    // slash keeps neighbours apart: with the folder /a/doc, /a/doc/x.xml is accepted and
    // /a/doc2/x.xml is not.
    const QString folder = dir.canonicalPath();
    const QString canonical = info.canonicalFilePath();
    if (folder.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/'))) {
        logWarning("XNode::inspectTypeAttribs, INCLUDE '$' lies outside '$', skipped", path, dir.absolutePath());
        return;
    }
    // If a.xml includes b.xml and b.xml includes a.xml, the second a.xml is found here, because
    // the first is still being parsed.
    if (m_run.chain.contains(canonical)) {
        logWarning("XNode::inspectTypeAttribs, INCLUDE '$' is a cycle, skipped", path);
        return;
    }
    ParseRun inner{m_run.creator, m_run.trust, m_run.includeDepth + 1, m_run.chain};
    // The included document is scanned to its end before the outer scan goes on. Its canonical
    // path becomes its file, so its own INCLUDE elements are resolved against its folder and held
    // to it.
    XNode* included = parseFileRun(canonical, inner);
    if (!included)
        return;
    // Without the attribute the included root itself is added. Any value other than true, True or
    // 1 adds the children of that root in its place.
    const QString includeRoot = attributes.count(QStringLiteral("includeRoot"))
                                    ? attributes[QStringLiteral("includeRoot")]
                                    : QStringLiteral("true");
    if (includeRoot == QLatin1String("true") || includeRoot == QLatin1String("1")
        || includeRoot == QLatin1String("True")) {
        // The node now belongs to the enclosing document, whose path is kept at its own root.
        included->setOwnFile(QString());
        if (!parent->addNode(included, false))
            delete included;
        return;
    }
    // The pointers are copied out and clear() detaches them before the delete, or the children
    // would go with their old root. From here on each child belongs to parent or, if refused, is
    // deleted.
    std::vector<XNode*> children = included->children();
    included->clear();
    delete included;
    for (XNode* child : children)
        if (!parent->addNode(child, true))
            delete child;
}

// ---- parse control ----

XNode_Parse_Control::~XNode_Parse_Control() = default;

// Readies the control for another parse and leaves the listeners registered. The result is
// dropped, not deleted, since that tree belongs to whoever called the parse.
void XNode_Parse_Control::reset()
{
    cancel = false;
    percent = 0;
    timeStart = 0;
    timeLast = 0;
    outOfMemory = false;
    result = nullptr;
}

// Cancel is tested first, as a cancelled parse can stop at any percentage. 100 means ended rather
// than succeeded: a parse whose scan fails sets it too.
QString XNode_Parse_Control::toString() const
{
    const QString bytes = formatBytes(static_cast<double>(charsDone.load()));
    const QString time = formatMicrosecond_as_Sec(time_consumption());
    if (cancel.load())
        return xprintF("XNode parsing Cancelled! Bytes proceed:$, at: $ %, time consumption:$", bytes, percent.load(),
                       time);
    if (percent.load() != 100)
        return xprintF("XNode still parsing...  Bytes proceed:$, at $ % ,time consumption:$", bytes, percent.load(),
                       time);
    return xprintF("XNode parsing DONE! bytes:$, time consumption $ sec", bytes, time);
}

// The lambda holds a shared pointer of its own, so the control stays alive however late the call
// runs. Listeners get the control itself, not a snapshot, and see the values it has at that
// moment.
void XNode_Parse_Control::notify(const std::shared_ptr<XNode_Parse_Control>& control)
{
    if (!control || control->listeners.isEmpty())
        return;
    std::shared_ptr<XNode_Parse_Control> keep = control;
    qt::run_in_Gui_Thread([keep]() { keep->listeners.fire(*keep); });
}

// ---- entry points ----

namespace {

// Scans text; on success the root (may be null without elements) is returned through root.
bool scanText(const QString& text, const QString& file, const ParseRun& run,
              const std::shared_ptr<XNode_Parse_Control>& control, XNode*& root)
{
    bool ok = false;
    bool partial = false;
    try {
        XNodeBuilder builder(run, control);
        builder.setText(text);
        builder.setFile(file);
        ok = builder.scan(*control);
        // Noted while the builder still exists. It ends with the try block, so the partial tree is
        // already deleted when the message is logged.
        partial = !ok && builder.hasRoot();
        root = ok ? builder.takeRoot() : nullptr;
    } catch (const std::bad_alloc&) {
        // the builder and its partial tree are gone by now: there is memory for the message
        root = nullptr;
        control->outOfMemory = true;
        logError("XNode::parseFile, no memory for the tree of '$'", file);
        return false;
    }
    if (partial)
        logDebug("XNode::parseFile,3, delete nRoot ( partial parsed stuff )");
    return ok;
}

// Reads one included document. The path must be canonical, since the chain compares paths as plain
// strings.
XNode* parseFileRun(const QString& path, ParseRun run)
{
    bool noMemory = false;
    const QString text = readTextFile(path, noMemory);
    if (text.isEmpty()) {
        if (!noMemory)
            logError("XNode::parseFile,  file '$' does not exist", path);
        return nullptr;
    }
    auto control = XNode_Parse_Control::create();
    run.chain.insert(path);
    XNode* root = nullptr;
    const bool ok = scanText(text, path, run, control, root);
    // Taken out again after the scan, so the chain holds just the documents open at the moment,
    // and one file may be included twice side by side.
    run.chain.remove(path);
    if (!ok)
        logError("XNode::parseFile,2, cannot parse file '$'", path);
    return root;
}

// Runs a parse; running out of memory fails it with an ERROR line instead of ending the process.
template <typename Parse>
XNode* failingOnNoMemory(const char* where, Parse parse)
{
    try {
        // Decoding bytes to a QString happens inside this call as well, so a failed allocation
        // there is caught although scanText has not started.
        return parse();
    } catch (const std::bad_alloc&) {
        logError("$, out of memory", where);
        return nullptr;
    }
}

// Common path of the in-memory entry points, which differ in their messages and in how they come
// by the text. The scan gets an empty file name, so an INCLUDE that would be followed is skipped
// for want of a folder.
XNode* parseMemory(const QString& text, const XmlNodeCreator* creator, XmlTrust trust, const char* emptyMessage,
                   const char* failMessage)
{
    if (text.isEmpty()) {
        logError(emptyMessage);
        return nullptr;
    }
    const XmlNodeCreator plain;
    QSet<QString> chain;
    // Both branches are const lvalues of one type, so the reference binds without a copy. A
    // derived creator is not sliced, and plain has to live until the scan ends.
    const ParseRun run{creator ? *creator : plain, trust, 0, chain};
    XNode* root = nullptr;
    if (!scanText(text, QString(), run, XNode_Parse_Control::create(), root)) {
        logError(failMessage);
        return nullptr;
    }
    // A text without elements scans well but leaves root null. The mark is set after the scan,
    // which has to see an empty file name.
    if (root)
        root->setFile(MARK_MEMORY);
    return root;
}

} // namespace

namespace {

XNode* parseFileChecked(const QString& file, const XmlNodeCreator* creator,
                        const std::shared_ptr<XNode_Parse_Control>& control, XmlTrust trust);

} // namespace

// Makes sure there is a control and turns a failed allocation in parseFileChecked into a null
// result, with outOfMemory and 100 percent set for anyone watching. Creating the control can
// itself fail, hence the test in the handler.
XNode* XNode::parseFile(const QString& file, const XmlNodeCreator* creator,
                        std::shared_ptr<XNode_Parse_Control> control, XmlTrust trust)
{
    if (file.isEmpty()) {
        logError("XNode::parseFile, s.length() == 0 !, no file ?");
        return nullptr;
    }
    try {
        if (!control)
            control = XNode_Parse_Control::create();
        control->outOfMemory = false;
        return parseFileChecked(file, creator, control, trust);
    } catch (const std::bad_alloc&) {
        if (control) {
            control->outOfMemory = true;
            control->percent = 100;
        }
        logError("XNode::parseFile, out of memory reading '$'", file);
        return nullptr;
    }
}

namespace {

XNode* parseFileChecked(const QString& file, const XmlNodeCreator* creator,
                        const std::shared_ptr<XNode_Parse_Control>& control, XmlTrust trust)
{
    // a cancel given before the parse began stays: the caller resets the control for a new parse
    const bool cancelled = control->cancel.load();
    // reset() clears cancel too, so the value read before is put back.
    control->reset();
    control->cancel = cancelled;
    control->timeStart = getMicroseconds();
    if (cancelled) {
        logWarning("XNode::parseFile, cancelled");
        return nullptr;
    }

    QString text;
    QString name = file;
    // A resource path is kept as given, since its leading colon is what include() looks for. A
    // disk path is made absolute in the other branch.
    if (file.startsWith(QLatin1Char(':'))) {
        Logger::printToCout(xprintF("XNode_parse::parseFile, RESOURCE:'$'", file));
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            logError("XNode::parseFile, problems opening '$'", file);
            return nullptr;
        }
        const QByteArray bytes = f.readAll();
        text = QString::fromUtf8(bytes.constData(), std::max(0, bytes.size()));
    } else {
        name = QFileInfo(file).absoluteFilePath();
    }
    // Variables are not expanded here: $(HOME)/a.xml is refused, and so is a path with a dollar
    // sign in one of its folder names.
    if (trust == XmlTrust::OwnFile && name.contains(QLatin1Char('$'))) {
        logDebug("XNode::parseFile, DOLLAR signes where not resolved!");
        return nullptr;
    }
    if (text.isEmpty()) {
        bool noMemory = false;
        text = readTextFile(name, noMemory);
        if (noMemory) {
            control->outOfMemory = true;
            control->percent = 100;
            XNode_Parse_Control::notify(control);
            return nullptr;
        }
        if (text.isEmpty()) {
            logError("XNode::parseFile,  file '$' does not exist", name);
            return nullptr;
        }
    }

    const XmlNodeCreator plain;
    QSet<QString> chain;
    // The outermost document enters the chain in the same canonical form that include() looks up,
    // so a file that includes it again is recognised.
    const QString canonical = QFileInfo(name).canonicalFilePath();
    if (!canonical.isEmpty())
        chain.insert(canonical);
    const ParseRun run{creator ? *creator : plain, trust, 0, chain};
    XNode* root = nullptr;
    const bool ok = scanText(text, name, run, control, root);
    if (ok) {
        control->timeLast = getMicroseconds();
        // The scan can end well although cancel was set meanwhile. The finished tree is then
        // deleted and result stays null.
        if (control->cancel.load()) {
            logWarning("XNode::parseFile, cancelled");
            if (root) {
                logWarning(4, "XNode::parseFile, delete node, return nullptr");
                delete root;
            }
            return nullptr;
        }
        // Set before notify, so that listeners find the tree. It is the very node the caller
        // receives, not a second one to delete.
        control->result = root;
        control->percent = 100;
        XNode_Parse_Control::notify(control);
        return root;
    }
    logError("XNode::parseFile,2, cannot parse file '$'", name);
    control->percent = 100;
    XNode_Parse_Control::notify(control);
    return nullptr;
}

} // namespace

XNode* XNode::parseFile(const QFileInfo& info, const XmlNodeCreator* creator,
                        std::shared_ptr<XNode_Parse_Control> control, XmlTrust trust)
{
    if (!info.isFile()) {
        logError("XNode::parseFile <<<$>>> not a file", info.filePath());
        return nullptr;
    }
    if (!info.exists()) {
        logError("XNode::parseFile <<<$>>> does not exist", info.filePath());
        return nullptr;
    }
    return parseFile(info.absoluteFilePath(), creator, std::move(control), trust);
}

XNode* XNode::parseString(const QString& xml, const XmlNodeCreator* creator, XmlTrust trust)
{
    return failingOnNoMemory("XNode::parseString", [&] {
        return parseMemory(xml, creator, trust, "XNode::parseString, strXmlInMemory.length() == 0",
                           "XNode::parseString, cannot parse memory !");
    });
}

XNode* XNode::parseQByteArray(const QByteArray& bytes, const XmlNodeCreator* creator, XmlTrust trust)
{
    if (bytes.isEmpty()) {
        logError("XNode::parseQByteArray, ar.size() == 0");
        return nullptr;
    }
    return failingOnNoMemory("XNode::parseQByteArray", [&] {
        return parseMemory(QString::fromUtf8(bytes.constData(), std::max(0, bytes.size())), creator, trust,
                           "XNode::parseQByteArray, ar.size() == 0", "XNode::parseQByteArray, cannot parse memory !");
    });
}

XNode* XNode::parseXMem(const XMem& block, const XmlNodeCreator* creator, XmlTrust trust)
{
    return failingOnNoMemory("XNode::parseXMem", [&] {
        return parseMemory(QString::fromUtf8(block.mem(), static_cast<int>(block.size())), creator, trust,
                           "XNode::parseString, strXmlInMemory.length() == 0",
                           "XNode::parseString, cannot parse memory !");
    });
}

// ---- copies and moves ----

namespace {

// Without recursion: a chain of top-level siblings is as deep as it is long.
void fillCopy(XNode* top, const XNode& source, const XmlNodeCreator& f)
{
    // Children are linked in source order before they are filled, so taking pairs from the back
    // changes the order of the work but not that of the tree. A refused child is left out together
    // with everything below it.
    std::vector<std::pair<XNode*, const XNode*>> todo{{top, &source}};
    while (!todo.empty()) {
        const auto [copy, from] = todo.back();
        todo.pop_back();
        from->copyAttributesTo(copy);
        if (from->hasText())
            copy->setText(from->getText());
        for (const XNode* child : from->children()) {
            XNode* c = f.create(child->getType());
            if (!copy->addNode(c, false)) {
                delete c;
                continue;
            }
            c->setTopLevelSibling(child->isTopLevelSibling());
            todo.emplace_back(c, child);
        }
    }
}

} // namespace

// The new tree shares no nodes with this one and belongs to the caller. Without a creator a plain
// XmlNodeCreator makes the nodes.
XNode* XNode::deepCopy(const XmlNodeCreator* creator) const
{
    const XmlNodeCreator plain;
    const XmlNodeCreator& f = creator ? *creator : plain;
    XNode* copy = f.create(m_type);
    fillCopy(copy, *this, f);
    copy->setOwnFile(getFile());
    return copy;
}

// The file is read into a separate tree, and this node is touched only once the types agree, so a
// failed read or a foreign type changes nothing. Children this node refuses go back to n and are
// deleted with it.
bool XNode::parseCustomType(const QString& file, const XmlNodeCreator& creator)
{
    logTest("XNode::parseCustomType, i am a <$>", m_type);
    XNode* n = parseFile(file, &creator);
    if (!n)
        return false;
    logTest("XNode::parseCustomType, n is a <$>", n->m_type);
    if (!isSameType(n)) {
        logWarning("XNode::parseCustomType, different types");
        delete n;
        return false;
    }
    setOwnFile(n->getFile());
    setText(n->textRef());
    moveAttributes(this, n);
    moveChildren(this, n);
    delete n;
    return true;
}

// The qualified call clears the attributes and leaves the children of src in place. They are
// copied beforehand, as the clearing empties the source.
void XNode::moveAttributes(XNode* dest, XNode* src)
{
    if (!dest || !src || dest == src)
        return;
    std::map<QString, QString> attributes = src->getAttributes();
    src->XRecord::clear();
    dest->adoptAttributes(attributes);
}

// The list is copied because clear() empties it before the children are handed on. A child that
// dest refuses is offered back to src.
void XNode::moveChildren(XNode* dest, XNode* src)
{
    if (!dest || !src || dest == src)
        return;
    std::vector<XNode*> children = src->m_children;
    src->clear();
    for (XNode* child : children)
        if (!dest->addNode(child, true))
            src->addNode(child, false);
}

} // namespace orv
