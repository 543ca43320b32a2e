// For the lifetime of the tests: a default configuration on the GUI kernel (the shared main makes
// the kernel, with the per-user data folder in a temporary HOME) and an empty language table
// (texts stay English).
#include "dir/TroskResources.h"

#include "common/ConfigDirTest.h"

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XTools.h>

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace {

class PreviewsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        troskar::initResources();
        // the configuration folder (search list copy, thumbnail cache) lies in the temporary HOME
        const QDir home(qEnvironmentVariable("HOME"));
        ASSERT_TRUE(home.mkpath(QStringLiteral("config")));
        root = orvtest::defaultConfig(home.filePath(QStringLiteral("config/test-config.xml")));
        orv::KernelGUI::kernelGui().setNodeApp(root->query(QCoreApplication::applicationName()));
        table.reset(orv::XNode::parseString(QStringLiteral("<GUI></GUI>")));
        orv::XTools::nGUI = table.get();
        orv::XTools::lang = QStringLiteral("en");
    }

    // before the kernel goes at the end of main()
    void TearDown() override
    {
        orv::XTools::nGUI = nullptr;
        orv::KernelGUI::kernelGui().setNodeApp(nullptr);
        table.reset();
        root.reset();
    }

private:
    std::unique_ptr<orv::Orvane> root;
    std::unique_ptr<orv::XNode> table;
};

const ::testing::Environment* const previewsEnvironment = ::testing::AddGlobalTestEnvironment(new PreviewsEnvironment);

} // namespace
