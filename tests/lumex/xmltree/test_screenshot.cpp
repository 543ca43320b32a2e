#include <gtest/gtest.h>

#include <orv/lumex/panel/XScrollPane.h>
#include <orv/lumex/xmlComponent/XMLTreeComponent.h>
#include <orv/lumex/xmlComponent/XMLTreeConfig.h>

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orv;

namespace {

// The tree of a configuration file, every node open, painted into a PNG (ORV_XMLTREE_SHOT names
// the file to keep; else a temporary one). The picture must show lines: not one colour only.
TEST(TreeScreenshot, ConfigurationFileTree)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("treeConfig.xml"));
    std::unique_ptr<XNode> cfgDoc(XMLTreeConfig::createDefaultConfig());
    ASSERT_TRUE(cfgDoc->saveNodeToXml(file, QString()));
    std::unique_ptr<XNode> doc(XNode::parseFile(file));
    ASSERT_NE(doc, nullptr);

    auto* tree = new XMLTreeComponent;
    XScrollPane pane(tree);
    tree->configFromXML(cfgDoc.get());
    pane.resize(520, 420);
    pane.show();
    tree->showXMLNode(doc.get());
    doc->iterateTree([&](XNode* n, unsigned int) {
        tree->expand(n, true);
        return true;
    });
    tree->select(doc->query(QStringLiteral("Dimensions/Line")), true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane, 5000) || qgetenv("QT_QPA_PLATFORM") == "offscreen");
    const QImage shot = pane.grab().toImage();
    QString out = qEnvironmentVariable("ORV_XMLTREE_SHOT");
    if (out.isEmpty())
        out = dir.filePath(QStringLiteral("tree.png"));
    ASSERT_TRUE(shot.save(out));
    EXPECT_EQ(tree->getRows(), static_cast<int>(doc->sizeRecursive(true)));
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
}

} // namespace
