/*
 * Gives a test a default configuration tree and registers the node named after the running
 * application with the kernel.
 */
#ifndef ORV_TEST_XTOOLSFIXTURE_H
#define ORV_TEST_XTOOLSFIXTURE_H

#include <gtest/gtest.h>

#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

// A configuration whose file lies in a temporary folder, set as the kernel's for one test.
class ConfigDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root.reset(orv::LumexTesting::createDefaultConfig());
        root->setFile(dir.filePath(QStringLiteral("troskar-config.xml")));
        orv::XNode* app = root->query(QCoreApplication::applicationName());
        ASSERT_NE(app, nullptr);
        orv::KernelGUI::kernelGui().setNodeApp(app);
    }
    // The kernel holds a plain pointer into the tree, so it is cleared here, before the member
    // root is destroyed.
    void TearDown() override { orv::KernelGUI::kernelGui().setNodeApp(nullptr); }

    QTemporaryDir dir;
    std::unique_ptr<orv::Orvane> root;
};

#endif
