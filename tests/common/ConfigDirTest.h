#ifndef ORV_TESTS_CONFIG_DIR_TEST_H
#define ORV_TESTS_CONFIG_DIR_TEST_H

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace orvtest {

// The default configuration; with a file name, its file (and so the configuration folder: web-search
// list, caches) lies there.
std::unique_ptr<orv::Orvane> defaultConfig(const QString& file = QString());

// The default configuration in memory, its application's node set as the GUI kernel's for one test.
class KernelConfigTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // makes root the default configuration (its file as given) and sets its application's node
    void useDefaultConfig(const QString& file);

    std::unique_ptr<orv::Orvane> root;
    orv::XNode* app = nullptr;
};

// The same with the configuration's file, and so its folder, in a temporary folder.
class ConfigDirTest : public KernelConfigTest
{
protected:
    ~ConfigDirTest() override;

    void SetUp() override;

    QTemporaryDir dir;
};

} // namespace orvtest

#endif
