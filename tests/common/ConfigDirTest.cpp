/*
 * Builds the default configuration for each test and hands its application's node to the GUI
 * kernel, which is a global and so must be reset afterwards.
 */
#include "common/ConfigDirTest.h"

namespace orvtest {

std::unique_ptr<orv::Orvane> defaultConfig(const QString& file)
{
    std::unique_ptr<orv::Orvane> root(orv::LumexTesting::createDefaultConfig());
    if (!file.isEmpty())
        root->setFile(file);
    return root;
}

void KernelConfigTest::SetUp()
{
    useDefaultConfig(QString());
}

void KernelConfigTest::TearDown()
{
    // root lives on until the fixture is destroyed, so the kernel lets go first.
    orv::KernelGUI::kernelGui().setNodeApp(nullptr);
}

void KernelConfigTest::useDefaultConfig(const QString& file)
{
    root = defaultConfig(file);
    app = root->query(QCoreApplication::applicationName());
    ASSERT_NE(app, nullptr);
    orv::KernelGUI::kernelGui().setNodeApp(app);
}

// the configuration goes before its folder
ConfigDirTest::~ConfigDirTest()
{
    // Without this, dir would go first, as derived members die before base ones.
    root.reset();
}

void ConfigDirTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    useDefaultConfig(dir.filePath(QStringLiteral("troskar-config.xml")));
}

} // namespace orvtest
