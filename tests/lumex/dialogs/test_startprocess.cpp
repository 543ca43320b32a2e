#include <gtest/gtest.h>

#include "DialogTesting.h"
#include "common/LogCaptureScope.h"

#include <orv/EnvTools.h>
#include <orv/SaveFile.h>
#include <orv/XNode.h>
#include <orv/XProcess.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainWindow.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/LumexTesting.h>
#include <orv/lumex/Orvane.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/dialogs/DiaStartProcess.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace orv;
using dialogtest::answerModal;

namespace {

CommandLine fromUrl(const QString& url)
{
    CommandLine cmd;
    cmd.fromURL(url);
    return cmd;
}

// starts the call and returns what the child printed (empty when it did not start)
QString runAndRead(XProgramStraight program)
{
    QPointer<XProcess> p(program.startProgram());
    if (!p)
        return QString();
    auto out = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    p->listenerExit.add([p, out, done](bool) {
        *out = QString::fromLocal8Bit(p->readAllStandardOutput());
        *done = true;
    });
    if (!orvtest::processUntil([done] { return *done; }))
        return QStringLiteral("<no exit>");
    return *out;
}

// the next modal box: a question is answered No and its text kept in told; anything else is closed
void answerNo(QString& told)
{
    answerModal([&told](QWidget* box) {
        if (auto* question = qobject_cast<QMessageBox*>(box)) {
            told = question->text();
            question->button(QMessageBox::No)->click();
        } else {
            box->close();
        }
    });
}

} // namespace

TEST(DiaStartProcess, BuildsArgvAndEnvironmentFromUrlAndStartsEcho)
{
    DiaStartProcess dia(nullptr);
    dia.setupGui(fromUrl(QStringLiteral("orv://run?/bin/echo;hello;beta=two words;alpha=1")));
    EXPECT_EQ(dia.getProgramField()->text(), QStringLiteral("/bin/echo"));
    EXPECT_EQ(dia.getCommandField()->text(), QStringLiteral("hello"));
    ASSERT_EQ(dia.getParameterFields().size(), 2u); // in key order
    EXPECT_EQ(dia.getParameterFields()[0]->objectName(), QStringLiteral("alpha"));
    EXPECT_EQ(dia.getParameterFields()[1]->objectName(), QStringLiteral("beta"));
    dia.getEnvironmentField()->setText(QStringLiteral("ORV_DIA_TEST_A=42;ORV_DIA_TEST_B=x y"));

    XProgramStraight program = dia.fromGUI();
    EXPECT_EQ(program.getCmd().getProgram(), QStringLiteral("/bin/echo"));
    EXPECT_EQ(program.arguments(), QStringList({"hello", "--alpha", "1", "--beta", "two words"}));
    const XRecord env = program.getRecEnv();
    EXPECT_EQ(env.getString(QStringLiteral("ORV_DIA_TEST_A")), QStringLiteral("42"));
    EXPECT_EQ(env.getString(QStringLiteral("ORV_DIA_TEST_B")), QStringLiteral("x y"));
    EXPECT_EQ(env.getString(QStringLiteral("HOME")), getEnv(QStringLiteral("HOME"))); // inherited
    EXPECT_EQ(runAndRead(program), QStringLiteral("hello --alpha 1 --beta two words\n"));

    // a removed row is gone 200 ms later, and from the call
    auto* removeBeta = dia.getParameterPanel()->findChild<XPanel*>(QStringLiteral("beta"));
    ASSERT_NE(removeBeta, nullptr);
    XButton* remove = removeBeta->findChild<XButton*>();
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_TRUE(orvtest::processUntil([&dia] { return dia.getParameterFields().size() == 1; }));
    EXPECT_EQ(dia.getParameterPanel()->findChild<XPanel*>(QStringLiteral("beta")), nullptr);
    EXPECT_EQ(dia.fromGUI().arguments(), QStringList({"hello", "--alpha", "1"}));
    // an empty environment field passes the environment on unchanged
    dia.getEnvironmentField()->setText(QString());
    XRecord inherited;
    inherited.fromEnvironment();
    EXPECT_EQ(dia.fromGUI().getRecEnv().getAttributes(), inherited.getAttributes());
}

TEST(DiaStartProcess, ProgramIsResolvedToAnAbsoluteExecutable)
{
    const QString echo = QStandardPaths::findExecutable(QStringLiteral("echo"));
    ASSERT_FALSE(echo.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.sh"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const struct
    {
        const char* given;
        QString expected;
    } cases[] = {
        {"echo", QFileInfo(echo).absoluteFilePath()},
        {"/bin/echo", QStringLiteral("/bin/echo")},
        {"bin/echo", QString()}, // relative with a folder
        {"./echo", QString()},
        {"no-such-program-xyz", QString()},
        {"/tmp", QString()}, // a folder
        {"", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiaStartProcess::resolveProgram(QString::fromLatin1(c.given)), c.expected) << c.given;
    EXPECT_EQ(DiaStartProcess::resolveProgram(plain), QString()); // no execute bit

    DiaStartProcess dia(nullptr);
    dia.setupGui(fromUrl(QStringLiteral("orv://run?echo;x")));
    EXPECT_EQ(dia.getProgramField()->text(), QFileInfo(echo).absoluteFilePath());
    dia.getProgramField()->setText(QStringLiteral("no-such-program-xyz"));
    EXPECT_EQ(dia.fromGUI().getCmd().getProgram(), QStringLiteral("no-such-program-xyz"));
}

TEST(DiaStartProcess, CancelIsTheDefaultAndUnknownProgramsAreRefused)
{
    std::unique_ptr<XNode> node(XNode::createRoot(QStringLiteral("Win"), QString()));
    // Enter answers Cancel
    bool cancelDefault = false;
    answerModal([&cancelDefault](QWidget* w) {
        auto* dia = dynamic_cast<DiaStartProcess*>(w);
        cancelDefault = dia && dia->getCancelButton()->isDefault() && !dia->getReplaceButton()->isDefault()
                        && !dia->getReplaceButton()->autoDefault();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(DiaStartProcess::start_or_restart_Process(nullptr, node.get(), QStringLiteral("orv://run?/bin/echo;x")),
              nullptr);
    EXPECT_TRUE(cancelDefault);
    EXPECT_NE(node->query(QStringLiteral("Dialog")), nullptr);

    // Escape gives the cancel result too
    answerModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(DiaStartProcess::start_or_restart_Process(nullptr, node.get(), QStringLiteral("orv://run?/bin/echo;x")),
              nullptr);

    // a program that does not resolve is never started
    {
        LogCaptureScope log;
        answerModal([](QWidget* w) { dynamic_cast<DiaStartProcess*>(w)->getNewButton()->click(); });
        EXPECT_EQ(DiaStartProcess::start_or_restart_Process(nullptr, node.get(),
                                                            QStringLiteral("orv://run?no-such-program-xyz;x")),
                  nullptr);
        EXPECT_TRUE(log.has(QStringLiteral("no executable program 'no-such-program-xyz': refused")));
    }

    // Start new Process starts the program shown
    answerModal([](QWidget* w) { dynamic_cast<DiaStartProcess*>(w)->getNewButton()->click(); });
    QPointer<XProcess> p(
        DiaStartProcess::start_or_restart_Process(nullptr, node.get(), QStringLiteral("orv://run?/bin/echo;started")));
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p->program(), QStringLiteral("/bin/echo"));
    EXPECT_EQ(p->arguments(), QStringList({"started"}));
    ASSERT_TRUE(orvtest::processUntil([&p] { return p.isNull() || p->state() == QProcess::NotRunning; }));
}

// Replacing the process writes the configuration first. When that fails the user is told the file and
// the reason and asked; No keeps the program running (the replacement here would end this test with
// exit code 1), Yes goes on; a save that works asks nothing.
TEST(DiaStartProcess, ARestartWhoseConfigurationCannotBeSavedAsksFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile blocker(dir.filePath(QStringLiteral("file")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const QString unsaveable = dir.filePath(QStringLiteral("file/troskar-config.xml"));
    const QString saveable = dir.filePath(QStringLiteral("troskar-config.xml"));
    Orvane root;
    root.setType(QStringLiteral("Orvane"));
    root.setName(Orvane::strConfigName);
    KernelGUI& kernel = KernelGUI::kernelGui();
    kernel.setNodeApp(root.getCreateNode(QCoreApplication::applicationName(), QString()));
    kernel.setString(QStringLiteral("cfg"), unsaveable);
    std::unique_ptr<XNode> node(XNode::createRoot(QStringLiteral("Win"), QString()));

    // the savers run before the question; what only the end of the run does (the tray goes) does not
    int savers = 0;
    int ends = 0;
    const unsigned int saver = kernel.listenerBeforeQuit.add([&savers] { ++savers; });
    const unsigned int end = kernel.listenerAboutToQuit.add([&ends] { ++ends; });

    // the whole path: Replace, then No to the question
    QString told;
    answerModal([&told](QWidget* w) {
        answerNo(told);
        dynamic_cast<DiaStartProcess*>(w)->getReplaceButton()->click();
    });
    EXPECT_EQ(DiaStartProcess::start_or_restart_Process(nullptr, node.get(), QStringLiteral("orv://run?/bin/false;x")),
              nullptr);
    EXPECT_TRUE(told.startsWith(QStringLiteral("The configuration could not be saved."))) << told.toStdString();
    EXPECT_TRUE(told.contains(unsaveable)) << told.toStdString();
    EXPECT_EQ(savers, 1);
    EXPECT_EQ(ends, 0) << "the program goes on: its end was not run";
    kernel.listenerBeforeQuit.remove(saver);
    kernel.listenerAboutToQuit.remove(end);
    // the reason is the one making the file's folder gets
    QString reason;
    ASSERT_FALSE(orv::makeFolderPath(dir.filePath(QStringLiteral("file")), &reason));
    EXPECT_TRUE(told.contains(QStringLiteral("\n\n") + reason + QStringLiteral("\n\n"))) << told.toStdString();

    // Yes goes on with the restart
    answerModal([](QWidget* box) {
        if (auto* question = qobject_cast<QMessageBox*>(box))
            question->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(DiaStartProcess::saveBeforeReplace(nullptr));

    // a save that works asks nothing and writes the file
    kernel.setString(QStringLiteral("cfg"), saveable);
    bool asked = false;
    QPointer<QTimer> watch = answerModal([&asked](QWidget* box) {
        asked = true;
        box->close();
    });
    EXPECT_TRUE(DiaStartProcess::saveBeforeReplace(nullptr));
    EXPECT_FALSE(asked);
    delete watch.data();
    EXPECT_TRUE(QFileInfo(saveable).isFile());

    kernel.setNodeApp(nullptr);
}

// The save before a replacement is the run's own save: every window's state goes into the tree, and
// the file is written by the run's writer (which keeps its own rules: a configuration that could not
// be kept aside is not written over); a refusal of that writer is asked about as any failed save.
TEST(DiaStartProcess, TheSaveBeforeAReplacementIsTheRunsOwnSave)
{
    Orvane root;
    root.setType(QStringLiteral("Orvane"));
    root.setName(Orvane::strConfigName);
    KernelGUI& kernel = KernelGUI::kernelGui();
    kernel.setNodeApp(root.getCreateNode(QCoreApplication::applicationName(), QString()));
    XNode* winNode = root.getCreateNode(QStringLiteral("Window"), QString());
    auto window = std::make_unique<XMainWindow>();
    window->setNodeWin(winNode);
    window->setGeometry(40, 30, 321, 123);
    window->show();
    QStringList written;
    kernel.configWriter = [&written, winNode](QString& reason, QString& path) {
        written << winNode->getString(QStringLiteral("bounds"));
        path = QStringLiteral("/kept/config.xml");
        reason = QStringLiteral("refused");
        return written.size() == 1;
    };
    EXPECT_TRUE(DiaStartProcess::saveBeforeReplace(nullptr));
    ASSERT_EQ(written.size(), 1) << "the run's writer did not write the file";
    EXPECT_TRUE(written.front().endsWith(QStringLiteral(",321,123"))) << written.front().toStdString();

    // the writer's refusal: told with its path and reason, No keeps the program
    QString told;
    answerNo(told);
    EXPECT_FALSE(DiaStartProcess::saveBeforeReplace(nullptr));
    EXPECT_EQ(written.size(), 2);
    EXPECT_TRUE(told.contains(QStringLiteral("refused"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("/kept/config.xml"))) << told.toStdString();

    kernel.configWriter = nullptr;
    window.reset();
    kernel.setNodeApp(nullptr);
}

// A configuration file left as it is at the start (a link to nothing) is not written over in that
// run, even once a configuration stands at its end: neither by the save before a replacement nor by
// the stand-alone save of the debug and style switches; the first asks, the second says it did not save.
TEST(DiaStartProcess, AConfigurationLeftAsItIsAtTheStartIsNotWrittenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("elsewhere.xml"));
    const QString path = dir.filePath(QStringLiteral("troskar-config.xml"));
    ASSERT_TRUE(QFile::link(target, path));
    std::unique_ptr<Orvane> root(LumexTesting::getCreateNodeConfig(path, QString()));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(QFileInfo(path).isSymLink());
    // then something readable comes to the link's end
    {
        std::unique_ptr<Orvane> other(LumexTesting::createDefaultConfig());
        ASSERT_TRUE(other->saveNodeToXml(target, QStringLiteral("written by another")));
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const auto bytes = [&file] {
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray all = file.readAll();
        file.close();
        return all;
    };

    KernelGUI& kernel = KernelGUI::kernelGui();
    kernel.setNodeApp(root->query(QCoreApplication::applicationName()));
    ASSERT_NE(kernel.getNodeApp(), nullptr);
    kernel.setString(QStringLiteral("cfg"), path);
    QString told;
    answerNo(told);
    EXPECT_FALSE(DiaStartProcess::saveBeforeReplace(nullptr));
    EXPECT_TRUE(told.startsWith(QStringLiteral("The configuration could not be saved."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("'") + path + QStringLiteral("' could not be read")))
        << told.toStdString();
    EXPECT_EQ(bytes(), before) << "the save before a replacement wrote over it";

    EXPECT_FALSE(LumexTesting::saveConfig());
    EXPECT_EQ(bytes(), before) << "the save of the switches wrote over it";
    EXPECT_TRUE(QFileInfo(path).isSymLink());

    kernel.setNodeApp(nullptr);
}

TEST(DiaStartProcess, AddedParametersMustHaveNewNames)
{
    DiaStartProcess dia(nullptr);
    dia.setupGui(fromUrl(QStringLiteral("orv://run?/bin/echo;x;alpha=1")));
    // a new name adds an empty row
    answerModal([](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        if (!input) {
            w->close();
            return;
        }
        input->setTextValue(QStringLiteral("gamma"));
        input->accept();
    });
    dia.addParameter();
    ASSERT_EQ(dia.getParameterFields().size(), 2u);
    EXPECT_EQ(dia.getParameterFields()[1]->objectName(), QStringLiteral("gamma"));
    EXPECT_EQ(dia.fromGUI().arguments(), QStringList({"x", "--alpha", "1", "--gamma"}));

    // a name already there gives the warning and adds nothing
    bool warned = false;
    answerModal([&warned](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        if (!input) {
            w->close();
            return;
        }
        input->setTextValue(QStringLiteral("alpha"));
        input->accept();
        answerModal([&warned](QWidget* box) {
            warned = box->windowTitle() == QStringLiteral("Error");
            box->close();
        });
    });
    dia.addParameter();
    EXPECT_TRUE(warned);
    EXPECT_EQ(dia.getParameterFields().size(), 2u);

    // cancelled: nothing
    answerModal([](QWidget* w) {
        if (auto* input = qobject_cast<QInputDialog*>(w))
            input->reject();
        else
            w->close();
    });
    dia.addParameter();
    EXPECT_EQ(dia.getParameterFields().size(), 2u);
}
