/*
 * Builds a small directory tree on disk and checks the node tree that a scan makes of it. Tests
 * that need files create their own Tree and scan it with limits passed in and counts passed back,
 * using a fresh parameter object for each such scan so that counts do not mix. The scanned root is
 * owned by a unique_ptr, and child pointers taken from it are only borrowed. A LogCaptureScope is
 * opened before the calls whose messages are checked.
 */
#include <orv/XNodeDir.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "common/LogCaptureScope.h"

using namespace orv;

namespace {

// ASSERT_TRUE returns from this helper only, so the caller carries on after a failed open. It also
// needs a function returning void, so it could not stand directly in the Tree constructor.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// root/ { A/ { x.txt, back -> .. (a loop) }, a.TXT, b.log, fifo, dangling -> nowhere, sock? no }
struct Tree
{
    QTemporaryDir dir;
    QString root;

    Tree()
    {
        // The temporary directory gets a random name; the fixed subdirectory gives the scanned
        // node a known one.
        root = dir.path() + QStringLiteral("/root");
        QDir().mkpath(root + QStringLiteral("/A"));
        writeFile(root + QStringLiteral("/A/x.txt"), "xx");
        writeFile(root + QStringLiteral("/a.TXT"), QByteArray(1234, 'a'));
        writeFile(root + QStringLiteral("/b.log"), "b");
        ::mkfifo(QFile::encodeName(root + QStringLiteral("/fifo")).constData(), 0600);
        ::symlink("..", QFile::encodeName(root + QStringLiteral("/A/back")).constData());
        ::symlink("nowhere", QFile::encodeName(root + QStringLiteral("/dangling")).constData());
    }
};

QString names(const std::vector<XNode*>& nodes)
{
    QStringList out;
    for (const XNode* n : nodes)
        out << n->getName();
    return out.join(QLatin1Char(','));
}

TEST(XNodeDir, ScanSkipsLoopsAndSpecialFiles)
{
    LogCaptureScope log;
    Tree t;
    XDirScanParameter p;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(t.root + QStringLiteral("/"), p));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), QStringLiteral("root"));
    EXPECT_EQ(root->getString(QStringLiteral("path")), t.root);
    EXPECT_EQ(root->getType(), QStringLiteral("XNodeDir"));
    EXPECT_EQ(names(root->children()), QStringLiteral("A,a.TXT,b.log"));
    XNode* a = root->nodeAt(0);
    EXPECT_EQ(names(a->children()), QStringLiteral("x.txt")); // the link back up is not followed
    EXPECT_EQ(a->nodeAt(0)->getType(), QStringLiteral("XNodeFile"));
    // The start directory counts too: root and A make 2, while x.txt, a.TXT and b.log make 3. The
    // fifo and the links add to neither.
    EXPECT_EQ(p.directories, 2u);
    EXPECT_EQ(p.files, 3u);
    auto* file = dynamic_cast<XNodeFile*>(root->nodeAt(1));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getSize(), 1234u);
    EXPECT_EQ(file->toString(), QStringLiteral("a.TXT, 1.234"));
    EXPECT_EQ(root->toString(), QStringLiteral("[-root]:3"));
    EXPECT_TRUE(log.has(QStringLiteral("XDir::scanDir, directories:2, files:3")));
}

TEST(XNodeDir, ExtensionsDepthAndFoldersOnly)
{
    Tree t;
    XDirScanParameter p;
    // Lower-case txt also admits a.TXT, so case is ignored. A stays although it has no extension.
    p.extensions = QSet<QString>{QStringLiteral("txt")};
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(t.root, p));
    EXPECT_EQ(names(root->children()), QStringLiteral("A,a.TXT"));
    EXPECT_TRUE(dynamic_cast<XNodeDir*>(root->nodeAt(0))->isDirRead());

    XDirScanParameter zero;
    // Depth 0 still returns and counts the start directory but leaves it unread, shown by the
    // blank in "[ root]" where a read one has - or +.
    zero.maxDepth = 0;
    std::unique_ptr<XNodeDir> none(XNodeDir::scanDir(t.root, zero));
    EXPECT_FALSE(none->hasChildren());
    EXPECT_FALSE(none->isDirRead());
    EXPECT_EQ(zero.directories, 1u);
    EXPECT_EQ(zero.files, 0u);
    EXPECT_EQ(none->toString(), QStringLiteral("[ root]"));

    unsigned long dirs = 0;
    unsigned long files = 0;
    int depth = 1;
    // At depth 1 A is listed and counted, giving 2 with root, but not opened.
    std::unique_ptr<XNodeDir> one(XNodeDir::scanDir(t.root, &dirs, &files, &depth, false, QSet<QString>()));
    EXPECT_EQ(names(one->children()), QStringLiteral("A"));
    EXPECT_FALSE(dynamic_cast<XNodeDir*>(one->nodeAt(0))->isDirRead());
    EXPECT_EQ(dirs, 2u);
    EXPECT_EQ(files, 0u);

    // one more level on demand
    LogCaptureScope log;
    XNodeDir::scanDirSpecial(dynamic_cast<XNodeDir*>(one->nodeAt(0)));
    EXPECT_EQ(names(one->nodeAt(0)->children()), QStringLiteral("x.txt"));
    EXPECT_TRUE(dynamic_cast<XNodeDir*>(one->nodeAt(0))->isDirRead());
}

TEST(XNodeDir, VisibleEntriesPathsAndSearch)
{
    LogCaptureScope log;
    Tree t;
    XDirScanParameter p;
    std::unique_ptr<XNodeDir> root(XNodeDir::scanDir(t.root, p));
    auto* a = dynamic_cast<XNodeDir*>(root->nodeAt(0));
    // A collapsed directory stays listed and hides its children. Opening root recursively later
    // adds x.txt, giving 4; root itself is not listed.
    a->setCollapsed(true, false);
    QList<AbstractFile*> visible;
    root->fillVector(visible);
    QStringList seen;
    for (const AbstractFile* f : visible)
        seen << f->getName();
    EXPECT_EQ(seen.join(QLatin1Char(',')), QStringLiteral("A,a.TXT,b.log"));
    EXPECT_EQ(a->toString(), QStringLiteral("[+A]:1"));
    root->setCollapsed(false, true);
    visible.clear();
    root->fillVector(visible);
    EXPECT_EQ(visible.size(), 4);

    auto* x = dynamic_cast<AbstractFile*>(a->nodeAt(0));
    // Names resolve against the directory containing the node, even when the node is a directory:
    // x lies in A, A lies in root.
    EXPECT_EQ(x->path(QStringLiteral("g.txt")), t.root + QStringLiteral("/A/g.txt"));
    EXPECT_EQ(a->path(QStringLiteral("g.txt")), t.root + QStringLiteral("/g.txt"));
    EXPECT_EQ(a->path(QStringLiteral(":/icons/a.png")), QStringLiteral(":/icons/a.png"));
    EXPECT_EQ(x->fileName(), QStringLiteral("x.txt"));

    // Only the last part of the path decides here: there is no sub, yet x.txt is found in A.
    EXPECT_EQ(root->mapToFile(QStringLiteral("sub/x.txt")), t.root + QStringLiteral("/A/x.txt"));
    EXPECT_EQ(root->mapToFile(QStringLiteral("missing.txt")), QString());
    EXPECT_EQ(root->mapToFile(QStringLiteral("C:x.txt")), QStringLiteral("C:x.txt"));

    SearchFileName byName;
    byName.name = QStringLiteral("a.txt");
    byName.ignoreCase = true;
    root->search(byName);
    ASSERT_EQ(byName.results.size(), 1u);
    EXPECT_EQ(byName.results[0]->getName(), QStringLiteral("a.TXT"));
    SearchFileName all;
    all.name = QStringLiteral("root");
    // No entry below root has "root" in its name, but their paths do, so four results fit a match
    // on the path that leaves out the start node.
    all.contains = true;
    root->search(all);
    EXPECT_EQ(all.results.size(), 4u);
    EXPECT_TRUE(log.has(QStringLiteral("XDir::mapToFile, strFile contains drive Letter:, strFile 'C:x.txt'")));
}

TEST(XNodeDir, SizeWithoutAttribute)
{
    XNodeFile f;
    EXPECT_EQ(f.getSize(), 0u);
    EXPECT_EQ(f.getString(QStringLiteral("size")), QStringLiteral("0"));
}

} // namespace
