/*
 * Checks the library's embedded resources and its load-time values against the source tree and
 * fixed expectations. The resource tests work from two lists, the paths the library names in code
 * and the entries read from lumex.qrc, and send each path through one helper that opens it and
 * decodes PNG and SVG data. The named paths must also appear among the entries. The remaining
 * tests compare version, switches and colours, and look for the library's line in the log.
 */
#include "common/LogCapture.h"

#include <orv/Log.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/lumex/LumexColors.h>
#include <orv/lumex/LumexResources.h>
#include <orv/lumex/LumexVersion.h>
#include <orv/lumex/event/BaseEventPropagation.h>
#include <orv/lumex/event/XBasicTouchEventFilter.h>
#include <orv/lumex/event/XMouseEventListener.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// the resource list of the library in the source tree: this file's path may be relative to
// the build folder, which lies somewhere above the working folder
QString qrcPath()
{
    const QString self = QString::fromUtf8(__FILE__);
    // Three levels up from tests/lumex/statics is the root of the tree, from where the path goes
    // down to lumex/res.
    const QString tail = QStringLiteral("../../../lumex/res/lumex.qrc");
    QDir dir = QDir::current();
    // An absolute path comes out the same for every folder, so the first round decides. A relative
    // one is tried against the working folder and then each parent, until cdUp() fails at the
    // root.
    do {
        const QFileInfo candidate(QFileInfo(dir.absoluteFilePath(self)).absoluteDir().absoluteFilePath(tail));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    } while (dir.cdUp());
    return QString();
}

// Returns an empty list when the file is not found or cannot be opened, so a caller has to check
// the size before it loops.
QStringList qrcEntries()
{
    QFile file(qrcPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList paths;
    QRegularExpression entry(QStringLiteral("<file>([^<]+)</file>"));
    for (auto it = entry.globalMatch(text); it.hasNext();)
        paths << QStringLiteral(":/res/") + it.next().captured(1);
    return paths;
}

// A failed ASSERT leaves only this function, so the caller's loop goes on with the next path.
void expectReadable(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.isEmpty()) << path.toStdString();
    if (path.endsWith(".png")) {
        const QImage image = QImage::fromData(bytes, "PNG");
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        // The back reference demands the same number twice: a name ending in 32x32.png must hold
        // an image 32 pixels wide. Other PNG names are checked for decoding only.
        const QRegularExpression size(QStringLiteral("(\\d+)x\\1\\.png$"));
        const auto m = size.match(path);
        if (m.hasMatch()) {
            EXPECT_EQ(image.width(), m.captured(1).toInt()) << path.toStdString();
        }
    } else if (path.endsWith(".svg")) {
        QSvgRenderer renderer(bytes);
        EXPECT_TRUE(renderer.isValid()) << path.toStdString();
    }
}

} // namespace

// No application object exists in this program: resources are there from the library's load.
TEST(LumexResources, EveryNamedPathOpensBeforeAnApplicationExists)
{
    const QStringList named = orv::LumexResources::namedPaths();
    ASSERT_FALSE(named.isEmpty());
    for (const QString& path : named)
        expectReadable(path);

    QFile qss(orv::LumexResources::styleDark);
    ASSERT_TRUE(qss.open(QIODevice::ReadOnly));
    EXPECT_TRUE(qss.readAll().contains("QWidget"));
}

TEST(LumexResources, EveryListedFileIsEmbeddedAndDecodes)
{
    const QStringList entries = qrcEntries();
    // Guards against an empty list, with which the loop below would pass without checking a file.
    ASSERT_GT(entries.size(), 20);
    for (const QString& path : entries)
        expectReadable(path);
    // One direction only: a listed file need not be named in code.
    for (const QString& named : orv::LumexResources::namedPaths())
        EXPECT_TRUE(entries.contains(named)) << named.toStdString();
}

TEST(LumexStatics, VersionSwitchesAndColoursAtLoad)
{
    EXPECT_EQ(orv::LumexVersion::all(), "lib:Lumex 1.12.02 - build at Sep 25 2022 / 17:21:45");
    EXPECT_EQ(orv::LumexVersion::getVersion(), "1.12.02");
    // The parts after the first dot are joined as decimals, so 1.12.02 becomes 1.1202.
    EXPECT_DOUBLE_EQ(orv::LumexVersion::getVersionNumber(), 1.1202);

    bool registered = false;
    for (const orv::LogMessageString* line : orv::XAdditionalLibInfos::libLogInfos())
        registered = registered || line->getText() == orv::LumexVersion::all();
    EXPECT_TRUE(registered);

    // These are static values shared by the program, so the test sees the defaults only as long as
    // no earlier test changes them.
    EXPECT_TRUE(orv::BaseEventPropagation::atomicFlagEnterEventsEnabled);
    EXPECT_FALSE(orv::XMouseEventListener::atomicDebugFlag);
    EXPECT_TRUE(orv::XBasicTouchEventFilter::atomicEnableFilter);
    EXPECT_FALSE(orv::XBasicTouchEventFilter::atomicDebugFlag);
    EXPECT_EQ(orv::XBasicTouchEventFilter::msTimeout, 5000u);

    EXPECT_EQ(orv::colDarkBackground.name(), "#1d2125");
    EXPECT_EQ(orv::colDarkPanel.name(), "#2d3339");
    EXPECT_EQ(orv::colLightBackground.name(), "#efefef");
    EXPECT_EQ(orv::colWhite, QColor(Qt::white));
}

TEST(LumexStatics, FirstLogCarriesTheLibraryLine)
{
    // The capture must exist before the call. The test logs just its own text, so the library line
    // has to come from the logging itself.
    LogCapture log;
    orv::logInfo("after start");
    const auto lines = log.lines();
    EXPECT_TRUE(log.find(lines, orv::LumexVersion::all()));
}
