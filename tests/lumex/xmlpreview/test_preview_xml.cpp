#include "common/AddressSpace.h"

#include <gtest/gtest.h>

#include "common/LogCapture.h"

#include <orv/lumex/PreviewXml.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cstdlib>

using namespace orv;

namespace {

// An XML file of exactly the given size: a root with items, padded by a comment.
QString writeXml(const QTemporaryDir& dir, const QString& name, qint64 size, const QByteArray& rootName = "big")
{
    QByteArray head = "<" + rootName + ">";
    const QByteArray item = "<item name=\"x\"/>";
    const QByteArray tail = "</" + rootName + ">";
    QByteArray body;
    while (head.size() + body.size() + item.size() + tail.size() + 7 < size && body.size() < size / 2)
        body += item;
    const qint64 pad = size - head.size() - body.size() - tail.size() - 7;
    QByteArray text = head + body + "<!--" + QByteArray(static_cast<int>(pad), 'p') + "-->" + tail;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    return path;
}

class XmlPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        preview.ini();
        preview.get_XMLTree().listenerShowNode.add([this](XNode* n) { shown.push_back(n->getType()); });
    }
    QTemporaryDir dir;
    PreviewXml preview;
    std::vector<QString> shown;
};

TEST_F(XmlPreview, SizeBoundaryDecidesSynchronousOrBackground)
{
    const QString small = writeXml(dir, QStringLiteral("small.xml"), 3000000);
    const QString big = writeXml(dir, QStringLiteral("big.xml"), 3000001);
    ASSERT_EQ(QFileInfo(small).size(), 3000000);
    ASSERT_EQ(QFileInfo(big).size(), 3000001);
    EXPECT_TRUE(preview.open_file(QFileInfo(small)));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(preview.isLoadingPageShown());

    EXPECT_FALSE(preview.open_file(QFileInfo(big)));
    EXPECT_TRUE(preview.isLoadingPageShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 120000));
    EXPECT_FALSE(preview.isLoadingPageShown());
    EXPECT_EQ(preview.get_XMLTree().rootNode()->getType(), QStringLiteral("big"));
}

TEST_F(XmlPreview, CancelLeavesTheLoadingPageAndNoTree)
{
    const QString big = writeXml(dir, QStringLiteral("big.xml"), 20000000);
    EXPECT_FALSE(preview.open_file(QFileInfo(big)));
    auto* cancel = preview.widget_preview()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    ASSERT_EQ(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.isBackgroundParseRunning(); }, 120000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.isLoadingPageShown());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(preview.get_XMLTree().rootNode(), nullptr);
}

// A new file while a background parse runs: the old parse is cancelled and its tree never shows.
TEST_F(XmlPreview, ANewFileDropsTheRunningParse)
{
    const QString big = writeXml(dir, QStringLiteral("big.xml"), 20000000);
    const QString small = writeXml(dir, QStringLiteral("small.xml"), 1000, "small");
    EXPECT_FALSE(preview.open_file(QFileInfo(big)));
    EXPECT_TRUE(preview.open_file(QFileInfo(small)));
    EXPECT_FALSE(preview.isBackgroundParseRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("small")});
    EXPECT_EQ(preview.get_XMLTree().rootNode()->getType(), QStringLiteral("small"));
}

TEST_F(XmlPreview, MalformedFilesAndTheInterface)
{
    const QString bad = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<a><b></a>");
    f.close();
    LogCapture log;
    EXPECT_FALSE(preview.open_file(QFileInfo(bad)));
    const auto lines = log.lines();
    EXPECT_TRUE(log.anyContains(lines, QStringLiteral("PreviewXml::Impl::load_xml, problems with <<<")));
    EXPECT_EQ(preview.get_category(), 14u);
    EXPECT_EQ(preview.type(), QStringLiteral("PreviewXml"));
    EXPECT_EQ(preview.get_file_extensions().size(), 17u);
    EXPECT_TRUE(preview.can_handle_file(QFileInfo(QStringLiteral("x.VCXPROJ"))));
    EXPECT_NE(preview.widget_preview()->findChild<QWidget*>(QStringLiteral("scroll_xml_tree")), nullptr);
}

// Past the parse limit nothing is parsed (a file over 1 GB aborted the process): a message shows.
TEST_F(XmlPreview, FileOverTheLimitShowsAMessage)
{
    const QString small = writeXml(dir, QStringLiteral("small.xml"), 1000, "small");
    EXPECT_TRUE(preview.open_file(QFileInfo(small)));
    const QString huge = dir.filePath(QStringLiteral("huge.xml"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("<a>"), 3);
        ASSERT_TRUE(f.resize(qint64(1100) * 1000 * 1000)); // sparse: takes no disk space
    }
    LogCapture log;
    EXPECT_FALSE(preview.open_file(QFileInfo(huge)));
    EXPECT_TRUE(preview.isTooLargeShown());
    EXPECT_FALSE(preview.isBackgroundParseRunning());
    EXPECT_FALSE(preview.isLoadingPageShown());
    EXPECT_EQ(preview.get_XMLTree().rootNode(), nullptr);
    auto* label = preview.widget_preview()->findChild<QLabel*>(QStringLiteral("xml_too_large"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("XML file too large to preview: 1100 MB (at most 256 MB)"));
    EXPECT_TRUE(log.anyContains(log.lines(), QStringLiteral("is too large to parse")));

    EXPECT_TRUE(preview.open_file(QFileInfo(small)));
    EXPECT_FALSE(preview.isTooLargeShown());
}

// A file of 1,000,000 top-level elements (each hangs under the one before) is parsed in the
// background and shown; the shown tree holds the whole chain.
TEST_F(XmlPreview, MillionTopLevelElementsAreShown)
{
    const int count = 1000000;
    const QString path = dir.filePath(QStringLiteral("chain.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray doc = QByteArray("<e/>").repeated(count);
        ASSERT_EQ(f.write(doc), doc.size());
    }
    EXPECT_FALSE(preview.open_file(QFileInfo(path)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 120000));
    EXPECT_FALSE(preview.isLoadingPageShown());
    XMLTreeComponent& tree = preview.get_XMLTree();
    ASSERT_NE(tree.rootNode(), nullptr);
    EXPECT_EQ(tree.rootNode()->sizeRecursive(true), static_cast<unsigned int>(count));
    EXPECT_EQ(tree.getRows(), 2);
    const XNode* bottom = tree.rootNode();
    while (bottom->hasChildren())
        bottom = bottom->children().back();
    EXPECT_TRUE(tree.containsNodeRecursive(bottom));
    EXPECT_FALSE(preview.widget_preview()->grab().isNull());
}

// A file whose tree does not fit into the memory left: the background parse fails, the preview
// says the file is too large for that memory, and the program goes on (the worker's parse ended
// it with std::bad_alloc). The child process of the death test tells by its exit code.
TEST(XmlPreviewDeathTest, TreeLargerThanTheMemoryLeftShowsAMessage)
{
    if (orvtest::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("many.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray doc = "<r>";
        for (int i = 0; i < 1000000; ++i)
            doc += "<item id=\"" + QByteArray::number(i) + "\" v=\"" + QByteArray::number(i * 7) + "\"/>\n";
        doc += "</r>";
        for (int i = 0; i < 4; ++i) // 120 MB: a tree of more than 500 MB
            ASSERT_EQ(f.write(doc), doc.size());
    }
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            PreviewXml preview;
            preview.ini();
            if (!orvtest::limitAddressSpace(512ull << 20)) {
                dir.remove();
                std::_Exit(3);
            }
            preview.open_file(QFileInfo(path));
            const bool finished = QTest::qWaitFor(
                [&] { return preview.isTooLargeShown() || !preview.isBackgroundParseRunning(); }, 120000);
            static_cast<void>(QTest::qWaitFor([&] { return preview.isTooLargeShown(); }, 2000));
            auto* label = preview.widget_preview()->findChild<QLabel*>(QStringLiteral("xml_too_large"));
            const bool told = finished && preview.isTooLargeShown() && label
                              && label->text().startsWith(QStringLiteral("XML file too large for the memory"));
            // the child made a folder of its own: nothing else removes it
            dir.remove();
            std::_Exit(told ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// Closing the preview mid-parse cancels and waits for the worker.
TEST(XmlPreviewLifetime, DestroyedWhileParsing)
{
    QTemporaryDir dir;
    const QString big = writeXml(dir, QStringLiteral("big.xml"), 20000000);
    {
        PreviewXml preview;
        preview.ini();
        EXPECT_FALSE(preview.open_file(QFileInfo(big)));
    }
    QCoreApplication::processEvents(); // posted progress calls find nothing to touch
}

} // namespace
