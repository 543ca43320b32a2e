/*
 * Writes trees to XML and parses XML into trees, checking the output against fixed bytes and the
 * trees with isEqualTree. Small helpers build nodes and read files; the fixture document is parsed
 * both as Foreign and as OwnFile to show what the trust level changes. The parse control tests run
 * parseFile on a worker thread, join it, and then look at the control's flags or wait for listener
 * calls. Some tests change state of the whole process: the empty-tag switch, the current folder
 * and the C locale are put back by the test that changes them, because later tests rely on the
 * defaults.
 */
#include <orv/KernelTerminal.h>
#include <orv/XNode.h>
#include <orv/XNodeParseControl.h>
#include <orv/XRecord.h>
#include <orv/XmlNodeCreator.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "common/LogCaptureScope.h"
#include "common/ProcessUntil.h"

// POSIX leaves this declaration to the program. The parse control tests pass it to KernelTerminal.
extern char** environ;

using namespace orv;

namespace {

// QStringLiteral needs a literal, so the build must define ORV_XML_FIXTURES as a quoted string.
// Paths appended to it start with a slash.
const QString FIXTURES = QStringLiteral(ORV_XML_FIXTURES);

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// known content is what shows that the file exists.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes ownership of the raw pointer from parseFile; null means the parse failed. Trust defaults
// to Foreign, so a test that wants includes and variables resolved has to ask for OwnFile.
std::unique_ptr<XNode> parse(const QString& path, XmlTrust trust = XmlTrust::Foreign)
{
    return std::unique_ptr<XNode>(XNode::parseFile(path, nullptr, nullptr, trust));
}

// Appends a new unnamed child and returns it for further changes. The tree holds this very node,
// so callers must not delete it. The check is EXPECT because ASSERT returns without a value and
// compiles only in void functions.
XNode* add(XNode* parent, const QString& type)
{
    XNode* n = XNode::createRoot(type, QString());
    EXPECT_TRUE(parent->addNode(n));
    return n;
}

// The configuration-like tree whose file form is the hand-written golden file.
std::unique_ptr<XNode> goldenTree()
{
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("Orvane"), QStringLiteral("Tiska")));
    root->setInt(QStringLiteral("version"), 1);
    add(root.get(), QStringLiteral("App"));
    XNode* logger = add(root.get(), QStringLiteral("Logger"));
    logger->setInt(QStringLiteral("BitMask"), 8190);
    logger->setBool(QStringLiteral("enabled"), true);
    add(logger, QStringLiteral("Note"))->setText(QStringLiteral("hello & <world>"));
    XNode* window = add(root.get(), QStringLiteral("Window"));
    window->setString(QStringLiteral("geometry"), QStringLiteral("0,0,640,480"));
    window->setDouble(QStringLiteral("scale"), 1.5);
    XNode* texts = add(root.get(), QStringLiteral("Texts"));
    // Texts has both a text of its own and child elements, which covers mixed content.
    texts->setText(QStringLiteral("intro"));
    add(texts, QStringLiteral("Quote"))->setString(QStringLiteral("say"), QStringLiteral("say \"hi\" & it's"));
    // The blank at each end and the line break belong to the value. A plain text has its edge
    // blanks trimmed by the scan, so the written form has to protect them.
    add(texts, QStringLiteral("Multi"))->setText(QStringLiteral(" lead\nline2 "));
    XNode* wide = add(root.get(), QStringLiteral("Wide"));
    // Names and values have ten characters each, so nine attributes make 180 characters, one
    // attribute more than the 160 that ElementShapes expects on a single line.
    for (int i = 1; i <= 9; ++i)
        wide->setString(QStringLiteral("attr00000%1").arg(i), QStringLiteral("value0000%1").arg(i));
    // A standard XML reader turns a raw line break or tab inside an attribute value into a blank;
    // here the three control characters must come back unchanged.
    add(root.get(), QStringLiteral("Lines"))->setString(QStringLiteral("text"), QStringLiteral("a\nb\tc\r"));
    return root;
}

// Checks both directions: the bytes pin the file format, and reading the file back pins the
// meaning. Either check alone would miss an error that the writer and the parser share or one that
// only changes the layout.
TEST(XmlWrite, GoldenFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("sub/config.xml"));
    auto tree = goldenTree();
    // The folder "sub" does not exist in the fresh temporary folder, so the save has to create it.
    ASSERT_TRUE(tree->saveNodeToXml(out, QStringLiteral("x")));
    EXPECT_EQ(readBytes(out), readBytes(FIXTURES + QStringLiteral("/golden-config.xml")));

    // and the golden file reads back into the same tree
    auto back = parse(out);
    ASSERT_TRUE(back);
    // The tree read back carries a file path while the built one was never read from a file; the
    // comparison looks at the nodes, not at where they came from.
    EXPECT_TRUE(back->isEqualTree(*tree)) << back->allAsString().toStdString();
}

TEST(XmlWrite, ElementShapes)
{
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("Orvane"), QStringLiteral("Tiska")));
    root->setInt(QStringLiteral("version"), 1);
    add(root.get(), QStringLiteral("App"));
    // An element with attributes has a blank before its closing bracket, one without attributes
    // and children is closed as "<App/>". Children are indented by four blanks.
    EXPECT_EQ(root->allAsString(), QStringLiteral("<Orvane name=\"Tiska\" version=\"1\" >\n    <App/>\n</Orvane>\n"));
    // This switch is static and so applies to every tree in the process. The checks up to its
    // reset are EXPECT, so a failed one does not return early and leave it on for later tests.
    XNode::atomicWriteFullEmptyTags = true;
    EXPECT_EQ(root->allAsString(),
              QStringLiteral("<Orvane name=\"Tiska\" version=\"1\" >\n    <App></App>\n</Orvane>\n"));
    // The switch affects elements with neither attributes nor content: once App has an attribute
    // it gets the short form again. The argument 4 is the indentation in blanks.
    root->nodeAt(0)->setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(root->nodeAt(0)->allAsString(4), QStringLiteral("    <App k=\"v\" />\n"));
    XNode::atomicWriteFullEmptyTags = false;

    // eight 20-character attributes stay on one line
    std::unique_ptr<XNode> eight(XNode::createRoot(QStringLiteral("T"), QString()));
    for (int i = 1; i <= 8; ++i)
        eight->setString(QStringLiteral("attr00000%1").arg(i), QStringLiteral("value0000%1").arg(i));
    // The output ends with a line break, which trimmed() removes; one found after that would lie
    // inside the element.
    EXPECT_FALSE(eight->allAsString().trimmed().contains(QLatin1Char('\n')));

    // an empty comment writes no comment block
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("c.xml"));
    ASSERT_TRUE(eight->saveNodeToXml(out, QString()));
    EXPECT_TRUE(readBytes(out).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<T "));
}

// A save that cannot happen says so and leaves the old file; a relative path is made absolute.
TEST(XmlWrite, SaveResult)
{
    LogCaptureScope log;
    QTemporaryDir dir;
    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("A"), QString()));
    // A plain file stands where the save needs a folder, so "file/x.xml" cannot be created, even
    // by a user with full rights.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    EXPECT_FALSE(root->saveNodeToXml(blocker + QStringLiteral("/x.xml"), QString()));
    EXPECT_EQ(readBytes(blocker), QByteArray("keep"));

    // The current folder belongs to the process. It is set back before the next checks and before
    // the temporary folder is removed; the save between is an EXPECT, so its failure cannot skip
    // that step.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(root->saveNodeToXml(QStringLiteral("bare.xml"), QString()));
    QDir::setCurrent(old);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("bare.xml"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<A/>\n"));
    // The pattern needs something after ".xml.", so it does not match bare.xml itself but finds a
    // temporary file left beside it by the save.
    EXPECT_TRUE(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.xml.*")}, QDir::Files).isEmpty());
}

// Own files: includes, "$(NAME)", a second top-level element as last child.
TEST(XmlParse, OwnFileWithIncludes)
{
    LogCaptureScope log;
    qputenv("ORV_XML_TEST_HOME", "/home/tester");
    auto tree = parse(FIXTURES + QStringLiteral("/tree/main.xml"), XmlTrust::OwnFile);
    ASSERT_TRUE(tree);
    // The root keeps the absolute path of its file, whereas the Logger node checked below has an
    // empty one.
    EXPECT_EQ(tree->getFile(), QFileInfo(FIXTURES + QStringLiteral("/tree/main.xml")).absoluteFilePath());
    QStringList types;
    for (const XNode* c : tree->children())
        types << c->getType();
    EXPECT_EQ(types.join(QLatin1Char(',')), QStringLiteral("App,Logger,Item,Item,Loop,Unicode,Empty,Second"));
    const XNode* app = tree->query(QStringLiteral("App"));
    ASSERT_TRUE(app);
    // The fixture holds "$(HOME)/x"; with HOME set to "/root" the value becomes "/root/x".
    // ForeignFileKeepsIncludesAndVariables reads the same attribute unchanged.
    EXPECT_EQ(app->getString(QStringLiteral("path")), qEnvironmentVariable("HOME") + QStringLiteral("/x"));
    // An entity the parser does not know, such as "&bogus;", stays in the value as written, and so
    // does a lone "&".
    EXPECT_EQ(app->getString(QStringLiteral("note")),
              QString::fromUtf8("a & b <c> \xC3\xA4\xE2\x82\xAC &bogus; & end"));
    EXPECT_EQ(app->getText(), QStringLiteral("text & more"));
    ASSERT_TRUE(tree->query(QStringLiteral("Logger/Level@debug")));
    EXPECT_TRUE(tree->query(QStringLiteral("Logger"))->getFile().isEmpty());
    EXPECT_EQ(tree->query(QStringLiteral("Item@b"))->getText(), QStringLiteral("B"));
    EXPECT_FALSE(tree->query(QStringLiteral("Loop"))->hasChildren()); // the cycle back is skipped
    EXPECT_EQ(tree->query(QStringLiteral("Unicode"))->getString(QStringLiteral("text")),
              QString::fromUtf8("\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_EQ(tree->query(QStringLiteral("Second"))->getText(), QStringLiteral("second text"));
    EXPECT_FALSE(tree->query(QStringLiteral("Outside")));
}

// Foreign documents: no substitution, INCLUDE stays an ordinary element.
TEST(XmlParse, ForeignFileKeepsIncludesAndVariables)
{
    auto tree = parse(FIXTURES + QStringLiteral("/tree/main.xml"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->query(QStringLiteral("App"))->getString(QStringLiteral("path")), QStringLiteral("$(HOME)/x"));
    // The four INCLUDE elements are counted as plain children. Logger is reached through an
    // include, so it is absent here although the own-file parse finds it.
    EXPECT_EQ(tree->getCountTypedChildren(QStringLiteral("INCLUDE")), 4u);
    EXPECT_FALSE(tree->query(QStringLiteral("Logger")));
}

// Four files read with two trust levels give eight rounds. Each round numbers its output file,
// rt0.xml to rt7.xml, so it cannot read the result of an earlier one.
TEST(XmlParse, RoundTripOverFixtures)
{
    LogCaptureScope log;
    QTemporaryDir dir;
    const QStringList files{QStringLiteral("/tree/main.xml"), QStringLiteral("/tree/parts/items.xml"),
                            QStringLiteral("/tree/parts/loop.xml"), QStringLiteral("/golden-config.xml")};
    int n = 0;
    for (const QString& file : files) {
        for (XmlTrust trust : {XmlTrust::Foreign, XmlTrust::OwnFile}) {
            SCOPED_TRACE((file + QString::number(static_cast<int>(trust))).toStdString());
            auto first = parse(FIXTURES + file, trust);
            ASSERT_TRUE(first);
            const QString out = dir.filePath(QStringLiteral("rt%1.xml").arg(n++));
            ASSERT_TRUE(first->saveNodeToXml(out, QStringLiteral("round trip")));
            // Read as Foreign whichever trust came first. A tree read as OwnFile was saved with
            // its includes already merged, and INCLUDE elements from a Foreign read must stay
            // elements for the trees to be equal.
            auto second = parse(out);
            ASSERT_TRUE(second);
            EXPECT_TRUE(second->isEqualTree(*first)) << second->allAsString().toStdString();
            // memory forms agree with the file form
            QByteArray bytes;
            // The same tree goes through memory instead of a file, so a difference between the two
            // writers or the two parsers shows up here.
            XNode::saveNodeToQByteArray(*first, bytes);
            std::unique_ptr<XNode> third(XNode::parseQByteArray(bytes));
            ASSERT_TRUE(third);
            EXPECT_TRUE(third->isEqualTree(*first));
        }
    }
}

// Any text survives write and parse: quotes, "$(", line breaks, '<', '&', non-ASCII, edge blanks.
TEST(XmlParse, AnyTextSurvives)
{
    // Some samples already look like markup: the text "&amp;" must come back as those five
    // characters, so its "&" has to be escaped on writing. The blank samples check that trimming
    // does not eat real content.
    const QString samples[] = {QStringLiteral("plain"),
                               QStringLiteral("\"double\" and 'single'"),
                               QStringLiteral("$(HOME) stays"),
                               QStringLiteral("line1\nline2\r\n\tline3"),
                               QStringLiteral("a < b > c & d &amp; &#65;"),
                               QString::fromUtf8("\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80 \xD0\x96"),
                               QStringLiteral("  padded  "),
                               QStringLiteral("\n"),
                               QStringLiteral("-> --> <!-- ?>")};
    for (const QString& s : samples) {
        SCOPED_TRACE(s.toStdString());
        std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
        root->setString(QStringLiteral("v"), s);
        XNode* c = add(root.get(), QStringLiteral("C"));
        c->setText(s);
        std::unique_ptr<XNode> back(XNode::parseString(root->allAsString()));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getString(QStringLiteral("v")), s);
        // Exactly one child shows that comment marks or brackets in the text were not taken for
        // nodes.
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ(back->nodeAt(0)->getText(), s);
    }
}

// The attribute _pointer holds a memory address that has meaning only in the running process. The
// parser therefore drops it from a document, and the writer leaves it out of the output.
TEST(XmlParse, PointerAttributeNeverComesFromAFile)
{
    std::unique_ptr<XNode> n(XNode::parseString(QStringLiteral("<a _pointer=\"4096\" b=\"1\"/>")));
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->hasAttribute(QStringLiteral("_pointer")));
    EXPECT_EQ(n->pointer(), nullptr);
    int x = 0;
    n->set_pointer(&x);
    EXPECT_EQ(n->pointer(), &x);
    // Searching for "pointer" also finds "_pointer", under whatever prefix it might be written.
    EXPECT_FALSE(n->allAsString().contains(QLatin1String("pointer")));
    n->remove_all_pointer();
    EXPECT_EQ(n->pointer(), nullptr);
}

// A null result stands for each kind of failure: no text, no element, a comment alone, an
// attribute without a name, and elements left open. SaxParser accepts a text without elements, but
// a tree needs a root.
TEST(XmlParse, MemoryAndFailures)
{
    LogCaptureScope log;
    EXPECT_FALSE(XNode::parseString(QString()));
    EXPECT_FALSE(XNode::parseString(QStringLiteral("hello")));
    EXPECT_FALSE(XNode::parseString(QStringLiteral("<!-- only -->")));
    EXPECT_FALSE(XNode::parseString(QStringLiteral("<a =\"1\"/>")));
    EXPECT_FALSE(XNode::parseString(QStringLiteral("<a><b>")));
    std::unique_ptr<XNode> a(XNode::parseString(QStringLiteral("<a/>")));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getFile(), QStringLiteral(":MEMORY"));
    // Two siblings of the same type and name do not fail the parse; both are kept in the tree.
    std::unique_ptr<XNode> dup(XNode::parseString(QStringLiteral("<a><x name=\"n\"/><x name=\"n\"/></a>")));
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->size(), 2u);
    EXPECT_TRUE(dup->checkDuplicateNames());

    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.xml"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, leaving zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_FALSE(parse(empty));
    EXPECT_FALSE(parse(dir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(parse(dir.path()));
    EXPECT_FALSE(XNode::parseFile(QString()));
    EXPECT_FALSE(XNode::parseFile(QFileInfo(dir.filePath(QStringLiteral("missing.xml")))));
}

TEST(XmlParse, IncludeAsFirstElementIsSkipped)
{
    LogCaptureScope log;
    QTemporaryDir dir;
    QFile b(dir.filePath(QStringLiteral("b.xml")));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("<b><c/></b>");
    b.close();
    QFile a(dir.filePath(QStringLiteral("a.xml")));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // Three includes with different outcomes: the first stands where the root is expected and is
    // skipped, so the root is "a" and not "b". The second, with includeRoot="false", adds the
    // child c without its parent b. The last names the file being parsed and is skipped too, which
    // leaves exactly one child.
    a.write("<INCLUDE file=\"b.xml\"/><a><INCLUDE file=\"b.xml\" includeRoot=\"false\"/></a>"
            "<INCLUDE file=\"a.xml\"/>");
    // QFile buffers its writes, so the file must be closed before the parser opens it.
    a.close();
    auto tree = parse(a.fileName(), XmlTrust::OwnFile);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->getType(), QStringLiteral("a"));
    ASSERT_EQ(tree->size(), 1u);
    EXPECT_EQ(tree->nodeAt(0)->getType(), QStringLiteral("c"));
}

// A chain of includes ends after eight levels.
TEST(XmlParse, IncludeDepthLimit)
{
    LogCaptureScope log;
    QTemporaryDir dir;
    // Twelve files make the chain longer than the limit, so inc11.xml, which names a file that is
    // not written, is not reached.
    for (int i = 0; i < 12; ++i) {
        QFile f(dir.filePath(QStringLiteral("inc%1.xml").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The argument for %1 replaces both of its places, giving "<n0><INCLUDE
        // file="inc1.xml"/></n0>" for the first file.
        f.write(QStringLiteral("<n%1><INCLUDE file=\"inc%2.xml\"/></n%1>").arg(i).arg(i + 1).toUtf8());
    }
    auto tree = parse(dir.filePath(QStringLiteral("inc0.xml")), XmlTrust::OwnFile);
    ASSERT_TRUE(tree);
    // The root n0 plus the eight included levels n1 to n8; the argument true counts the root as
    // well.
    EXPECT_EQ(tree->sizeRecursive(true), 9u);
    EXPECT_TRUE(log.has(QStringLiteral("nested deeper than 8 levels is skipped")));
}

// ---- parse control ----

QString deepDocument(int levels)
{
    // Two levels give "<e><e></e></e>": opening tags first, then as many closing ones, so the text
    // is well-formed at any depth.
    QString doc;
    for (int i = 0; i < levels; ++i)
        doc += QStringLiteral("<e>");
    for (int i = 0; i < levels; ++i)
        doc += QStringLiteral("</e>");
    return doc;
}

// The depth of 100000 is far above the 1000 levels that the scanner accepts, so the parse must
// fail, and the listeners must still hear of the end.
TEST(XmlParseControl, DeepNestingFailsAndListenersHear)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // Created before the control and therefore destroyed after it, so the kernel is there for as
    // long as listener calls can arrive.
    KernelTerminal kernel(argc, argv, environ, true);
    LogCaptureScope log;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(deepDocument(100000).toUtf8());
    f.close();

    auto control = XNode_Parse_Control::create();
    int calls = 0;
    // Starts as true, so the later check holds only if a listener really ran and saw the failure.
    bool ok = true;
    control->listeners.add([&](XNode_Parse_Control& c) {
        ++calls;
        ok = c.isOK();
        EXPECT_TRUE(c.isDone());
    });
    std::unique_ptr<XNode> tree;
    std::thread worker([&] { tree.reset(XNode::parseFile(path, nullptr, control)); });
    // After the join the worker no longer writes to tree, so it can be read here without a lock.
    worker.join();
    EXPECT_FALSE(tree);
    // Listener calls are posted and may still be waiting when the worker has ended, so events are
    // processed until the first one arrives.
    orvtest::processUntil([&] { return calls > 0; });
    EXPECT_GE(calls, 1);
    EXPECT_FALSE(ok);
    // A failed parse also ends at 100 percent; success has to be read from isOK().
    EXPECT_EQ(control->percent.load(), 100);
}

// The watcher drops its control in the middle of a background parse: the parse and the posted
// progress calls keep it alive (checked by the address sanitizer).
TEST(XmlParseControl, WatcherLeavesDuringParse)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    KernelTerminal kernel(argc, argv, environ, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xml"));
    QByteArray doc = "<root>";
    // About 3 MB, enough text for the parse to report progress several times.
    while (doc.size() < 3000000)
        doc += "<item name=\"x\" value=\"1\"/>";
    doc += "</root>";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(doc);
    f.close();

    auto calls = std::make_shared<std::atomic<int>>(0);
    std::weak_ptr<XNode_Parse_Control> watch;
    std::atomic<bool> done{false};
    std::unique_ptr<XNode> tree;
    std::thread worker;
    {
        auto control = XNode_Parse_Control::create();
        // The weak reference shows when the control dies without keeping it alive.
        watch = control;
        // Captures the counter by value and not the control: a listener that held its own control
        // would form a cycle, and the watch below would never expire.
        control->listeners.add([calls](XNode_Parse_Control& c) {
            ++*calls;
            (void)c.percent.load();
        });
        // The worker gets its own reference to the control. The lambda is mutable so that it can
        // drop that reference as soon as the parse returns; tree outlives the thread because of
        // the join below.
        worker = std::thread([control, &tree, &done, path]() mutable {
            tree.reset(XNode::parseFile(path, nullptr, control));
            control.reset();
            done = true;
        });
    } // the watcher's reference is gone
    worker.join();
    ASSERT_TRUE(tree);
    // Posted calls may hold the last references, so events are processed until they have been
    // delivered and the control is gone.
    orvtest::processUntil([&] { return watch.expired(); });
    EXPECT_TRUE(watch.expired());
    EXPECT_GE(calls->load(), 2);
}

// A cancel given before the worker begins its parse is kept; a reset readies the control again.
TEST(XmlParseControl, CancelBeforeTheParseBeginsHolds)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    KernelTerminal kernel(argc, argv, environ, true);
    LogCaptureScope log;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<root><a/><b/></root>");
    f.close();

    auto control = XNode_Parse_Control::create();
    // Set before the thread starts, so the parse must look at the flag without clearing it first.
    // Were it cleared at the start, this request would be lost.
    control->cancel = true;
    std::unique_ptr<XNode> tree;
    std::thread([&] { tree.reset(XNode::parseFile(path, nullptr, control)); }).join();
    EXPECT_FALSE(tree);
    EXPECT_TRUE(control->cancel.load());
    EXPECT_TRUE(control->isDone());
    EXPECT_FALSE(control->isOK());

    // Without this the cancel flag would still be set and the second parse would fail like the
    // first.
    control->reset();
    std::thread([&] { tree.reset(XNode::parseFile(path, nullptr, control)); }).join();
    ASSERT_TRUE(tree);
    EXPECT_TRUE(control->isOK());
}

// Numbers are written in the C locale under a German environment.
TEST(XmlLocale, GermanEnvironmentWritesDecimalPoint)
{
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // what the first application object of a process does (a later one leaves the locale as it is)
    std::setlocale(LC_ALL, "");
    // The destructor puts the locale back even when an ASSERT leaves the test early; otherwise
    // later tests would format numbers with a comma.
    struct CLocaleAfter
    {
        ~CLocaleAfter()
        {
            std::setlocale(LC_ALL, "C");
            ::unsetenv("LC_ALL");
        }
    } restore;
    // Proves that the C library now prints a decimal comma. Without this check the test would pass
    // on a machine lacking the locale and show nothing.
    char probe[32];
    std::snprintf(probe, sizeof probe, "%f", 1.5);
    ASSERT_STREQ(probe, "1,500000") << "the de_DE.UTF-8 locale is not installed";

    std::unique_ptr<XNode> root(XNode::createRoot(QStringLiteral("R"), QString()));
    // Both numbers are exact in binary and fit in six decimals, so the text loses no digits.
    root->setDouble(QStringLiteral("d"), 1.5);
    root->setFloat(QStringLiteral("f"), 0.25f);
    EXPECT_EQ(root->getString(QStringLiteral("d")), QStringLiteral("1.500000"));
    EXPECT_EQ(root->getString(QStringLiteral("f")), QStringLiteral("0.250000"));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("n.xml"));
    ASSERT_TRUE(root->saveNodeToXml(out, QString()));
    EXPECT_TRUE(readBytes(out).contains("d=\"1.500000\""));
    auto back = parse(out);
    ASSERT_TRUE(back);
    // Reading happens under the German locale too: a conversion that follows the locale would stop
    // at the point and return 1.
    EXPECT_DOUBLE_EQ(back->getDouble(QStringLiteral("d")), 1.5);
}

} // namespace
