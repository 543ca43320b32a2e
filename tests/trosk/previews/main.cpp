// The GUI kernel with a default configuration for the lifetime of the tests, the per-user data
// folder in a temporary HOME, and an empty language table (texts stay English).
#include <gtest/gtest.h>

#include "gui/TroskResources.h"

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XTools.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
    orv::KernelGUI kernel(argc, argv, environ, false);
    troskar::initResources();
    std::unique_ptr<orv::Orvane> root(orv::LumexTesting::createDefaultConfig());
    // the configuration folder (search list copy, thumbnail cache) lies in the temporary HOME
    QDir(home.path()).mkpath(QStringLiteral("config"));
    root->setFile(home.path() + QStringLiteral("/config/test-config.xml"));
    orv::KernelGUI::kernelGui().setNodeApp(root->query(QCoreApplication::applicationName()));
    std::unique_ptr<orv::XNode> table(orv::XNode::parseString(QStringLiteral("<GUI></GUI>")));
    orv::XTools::nGUI = table.get();
    orv::XTools::lang = QStringLiteral("en");
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    orv::XTools::nGUI = nullptr;
    orv::KernelGUI::kernelGui().setNodeApp(nullptr);
    return rc;
}
