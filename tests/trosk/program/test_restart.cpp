// The restart offered after the configuration dialog: it quits as the user's quit does (every state
// written) and then asks for the program with its own arguments.
#include "common/ProcessUntil.h"
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString RESTART_CONFIG_DIALOG = QStringLiteral("Troskar -  Configuraton");

class Restart : public orvtest::ProgramSandboxTest
{
protected:
    Restart() : ProgramSandboxTest(orvtest::besideTest(TROSKAR_EXE)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSandboxTest::SetUp());
        tree = makeTree("alpha beta\n");
    }

    QString readConfig() const
    {
        QFile f(configFile());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << configFile().toStdString();
        return QString::fromUtf8(f.readAll());
    }

    void writeConfig(const QString& xml) const
    {
        QFile f(configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(xml.toUtf8());
    }

    static QRegularExpressionMatch find(const QString& xml, const QString& element, const QString& name)
    {
        return QRegularExpression(QStringLiteral("<%1 [^>]*\\b%2=\"([^\"]*)\"").arg(element, name)).match(xml);
    }

    static QString attribute(const QString& xml, const QString& element, const QString& name)
    {
        return find(xml, element, name).captured(1);
    }

    static void setAttribute(QString& xml, const QString& element, const QString& name, const QString& value)
    {
        const QRegularExpressionMatch m = find(xml, element, name);
        ASSERT_TRUE(m.hasMatch()) << element.toStdString() << " " << name.toStdString();
        xml.replace(m.capturedStart(1), m.capturedLength(1), value);
    }

    // a stored history list: its texts, UTF-8, in one block
    static QByteArray history(const QString& xml, const QString& element)
    {
        return QByteArray::fromBase64(attribute(xml, element, QStringLiteral("pattern")).toLatin1());
    }

    // one run with the hook: the searches, then optionally the configuration accepted and the restart taken
    QString run(const QString& searches, bool restart, int* code)
    {
        QProcessEnvironment e = env();
        if (restart) {
            // nothing quits but the restart
            e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("never")));
            e.insert(QStringLiteral("TROSKAR_TEST_CONFIG"), QStringLiteral("1"));
            e.insert(QStringLiteral("TROSKAR_TEST_ACCEPT"), RESTART_CONFIG_DIALOG);
            e.insert(QStringLiteral("TROSKAR_TEST_YES"), QStringLiteral("Restart"));
        } else {
            e.insert(QStringLiteral("TROSKAR_TEST_QUIT_FILE"), tmp.filePath(QStringLiteral("quit")));
        }
        e.insert(QStringLiteral("TROSKAR_TEST_SEARCH"), searches);
        auto p = start(e, {QStringLiteral("--file"), tree});
        if (!restart) {
            // the searches end, then the user's quit
            QString out;
            orvtest::processUntil(
                [&] {
                    out += QString::fromUtf8(p->readAll());
                    return out.contains(QStringLiteral("TROSKAR-TEST-HOOK: searches done"))
                           || p->state() == QProcess::NotRunning;
                },
                120000);
            QFile(tmp.filePath(QStringLiteral("quit"))).open(QIODevice::WriteOnly);
            return out + finish(*p, code);
        }
        return finish(*p, code);
    }

    QString tree;
};

} // namespace

TEST_F(Restart, KeepsHistoryBoundsAndScopeAndAsksForTheSameArguments)
{
    // a first run leaves a configuration with one search in it
    int code = -2;
    QString out = run(tree + QStringLiteral("|*.txt|alpha"), false, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    QString xml = readConfig();
    ASSERT_FALSE(attribute(xml, QStringLiteral("Window"), QStringLiteral("bounds")).isEmpty()) << xml.toStdString();

    // the user moved and sized the window and picked another scope
    const QString bounds = QStringLiteral("30,20,760,570");
    ASSERT_NO_FATAL_FAILURE(setAttribute(xml, QStringLiteral("Window"), QStringLiteral("bounds"), bounds));
    ASSERT_NO_FATAL_FAILURE(
        setAttribute(xml, QStringLiteral("Content"), QStringLiteral("scopeIndex"), QStringLiteral("2")));
    // the dialog turns the regular-expression button on, a setting a window reads when it is set up:
    // accepting it asks for the restart
    ASSERT_NO_FATAL_FAILURE(
        setAttribute(xml, QStringLiteral("Config"), QStringLiteral("flagRegEx"), QStringLiteral("false")));
    writeConfig(xml);

    // two more searches, then the configuration dialog accepted and the restart answered with Yes
    out = run(tree + QStringLiteral("|*.md|beta;") + tree + QStringLiteral("|*.txt|gamma"), true, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: searches done"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: accepting dialog '") + RESTART_CONFIG_DIALOG))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: answering 'Restart' with Yes"))) << out.toStdString();
    // the restart asks for the program with the arguments it was started with
    EXPECT_TRUE(out.contains(QStringLiteral("TROSKAR-TEST-HOOK: restart ") + program + QStringLiteral(" --file ") + tree
                             + QLatin1Char('\n')))
        << out.toStdString();

    // everything the windows and the exit saver hold reached the file
    xml = readConfig();
    // the place and the height as they were; a long end line of a search may widen the window
    const QStringList kept = attribute(xml, QStringLiteral("Window"), QStringLiteral("bounds")).split(QLatin1Char(','));
    ASSERT_EQ(kept.size(), 4) << xml.toStdString();
    EXPECT_EQ(kept[0], QStringLiteral("30")) << xml.toStdString();
    EXPECT_EQ(kept[1], QStringLiteral("20")) << xml.toStdString();
    EXPECT_GE(kept[2].toInt(), 760) << xml.toStdString();
    EXPECT_EQ(kept[3], QStringLiteral("570")) << xml.toStdString();
    EXPECT_EQ(attribute(xml, QStringLiteral("Content"), QStringLiteral("scopeIndex")), QStringLiteral("2"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Config "))) << xml.toStdString();
    const QByteArray content = history(xml, QStringLiteral("Content"));
    const QByteArray names = history(xml, QStringLiteral("PatternFile"));
    for (const char* text : {"alpha", "beta", "gamma"})
        EXPECT_TRUE(content.contains(text)) << text << " in " << xml.toStdString();
    for (const char* text : {"*.txt", "*.md"})
        EXPECT_TRUE(names.contains(text)) << text << " in " << xml.toStdString();
}
