// "preview.dir" keeps the directory preview's state (its splitter) in the configuration: closing
// stores it, the next run restores it.

#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

const QRegularExpression
    STATE(QStringLiteral(
              "<preview-dir>.*<Window [^>]*>\\s*<PreviewDir>\\s*<XSplitter name=\"splitter\" splitState=\"([^\"]*)\""),
          QRegularExpression::DotMatchesEverythingOption);

QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// the stored form: base64 of the bytes as decimal numbers joined by ", "
QByteArray decode(const QString& stored)
{
    QByteArray bytes;
    for (const QByteArray& n : QByteArray::fromBase64(stored.toLatin1()).split(','))
        bytes.append(char(n.trimmed().toInt()));
    return bytes;
}

QString encode(const QByteArray& bytes)
{
    QStringList parts;
    for (const char c : bytes)
        parts << QString::number(static_cast<unsigned char>(c));
    return QString::fromLatin1(parts.join(QStringLiteral(", ")).toLatin1().toBase64());
}

// the parts of a splitter's saved state
struct SplitterState
{
    qint32 marker = 0;
    qint32 version = 0;
    QList<int> sizes;
    bool childrenCollapsible = true;
    qint32 handleWidth = 0;
    bool opaqueResize = true;
    qint32 orientation = 0;
    QByteArray rest;

    static SplitterState read(const QByteArray& bytes)
    {
        SplitterState s;
        QDataStream in(bytes);
        in >> s.marker >> s.version >> s.sizes >> s.childrenCollapsible >> s.handleWidth >> s.opaqueResize
            >> s.orientation;
        s.rest = bytes.mid(int(in.device()->pos()));
        return s;
    }

    QByteArray write() const
    {
        QByteArray out;
        QDataStream o(&out, QIODevice::WriteOnly);
        o << marker << version << sizes << childrenCollapsible << handleWidth << opaqueResize << orientation;
        return out + rest;
    }
};

TEST(PreviewDirState, ClosingStoresTheStateAndTheNextRunRestoresIt)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("shown/sub")));
    ctxtest::Run run;
    run.args = QStringList{QStringLiteral("preview.dir"), QStringLiteral("--dir"),
                           QDir(tmp.path()).filePath(QStringLiteral("shown")), QStringLiteral("--hiddenFiles"),
                           QStringLiteral("false")};
    run.world = QDir(tmp.path()).filePath(QStringLiteral("world"));
    ASSERT_TRUE(orvtest::makePrivateHome(run.world));
    std::vector<ctxtest::Run> runs{run};
    ctxtest::runAll(runs);
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].out.toStdString();

    const QString config = orvtest::privateConfigFile(run.world);
    ASSERT_FALSE(config.isEmpty());
    const QString xml = readFile(config);
    const QRegularExpressionMatch first = STATE.match(xml);
    ASSERT_TRUE(first.hasMatch()) << xml.toStdString();
    const SplitterState state = SplitterState::read(decode(first.captured(1)));
    ASSERT_EQ(state.sizes.size(), 2) << xml.toStdString();
    ASSERT_EQ(state.orientation, qint32(Qt::Vertical));

    // the divider sits at the panes' minimum heights in the small offscreen screen; the next run
    // must take the handle width and the collapsing from the stored state and store them again,
    // with sizes laid out anew (the tiny ones given here grow to the panes' minimum)
    SplitterState edited = state;
    edited.sizes = {1, 1};
    edited.handleWidth = state.handleWidth == 7 ? 9 : 7;
    edited.childrenCollapsible = !state.childrenCollapsible;
    QString text = xml;
    text.replace(first.capturedStart(1), first.capturedLength(1), encode(edited.write()));
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    runs = {run};
    ctxtest::runAll(runs);
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].out.toStdString();
    const QRegularExpressionMatch second = STATE.match(readFile(config));
    ASSERT_TRUE(second.hasMatch());
    const SplitterState restored = SplitterState::read(decode(second.captured(1)));
    EXPECT_EQ(restored.handleWidth, edited.handleWidth);
    EXPECT_EQ(restored.childrenCollapsible, edited.childrenCollapsible);
    ASSERT_EQ(restored.sizes.size(), 2);
    EXPECT_GT(restored.sizes[0] + restored.sizes[1], 100);
}

} // namespace
