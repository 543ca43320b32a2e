// "testThumbs" loads thumbnails only for the tiles that became visible.

#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

std::vector<int> numbersAfter(const QString& out, const QString& label)
{
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral("(\\d+)$"),
                                QRegularExpression::MultilineOption);
    std::vector<int> found;
    for (auto it = re.globalMatch(out); it.hasNext();)
        found.push_back(it.next().captured(1).toInt());
    return found;
}

TEST(ThumbsContext, OnlyVisibleTilesAreHandedToTheLoader)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("images")));
    constexpr int COUNT = 120;
    for (int i = 0; i < COUNT; ++i) {
        QImage image(24, 16 + i % 7, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 3, 180, 220));
        ASSERT_TRUE(image.save(d.filePath(QStringLiteral("images/p%1.png").arg(i, 3, 10, QLatin1Char('0')))));
    }
    ctxtest::Run run;
    run.args =
        QStringList{QStringLiteral("testThumbs"), QStringLiteral("--open"), d.filePath(QStringLiteral("images"))};
    run.world = d.filePath(QStringLiteral("world"));
    ASSERT_TRUE(orvtest::makePrivateHome(run.world));
    // the scroll panel reports at most every half second: stay open long enough for its events
    run.extraEnv << QStringLiteral("TROSKAR_TEST_QUIT=2500");
    std::vector<ctxtest::Run> runs{run};
    ctxtest::runAll(runs, 1);
    const QString& out = runs[0].out;
    ASSERT_EQ(runs[0].exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("win appeared!"))) << out.toStdString();

    // every event of the scroll panel: the visible tiles, then what the loader has pending
    const std::vector<int> visible = numbersAfter(out, QStringLiteral("] scroll contents, ar:"));
    const std::vector<int> pending = numbersAfter(out, QStringLiteral("]     all scroll contents, ar:"));
    ASSERT_FALSE(visible.empty()) << out.toStdString();
    ASSERT_EQ(visible.size(), pending.size()) << out.toStdString();
    // nothing scrolls here: the loader never holds more than the tiles shown so far
    int most = 0;
    int shown = 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        most = std::max(most, visible[i]);
        shown += visible[i];
        EXPECT_LE(pending[i], shown) << "event " << i;
    }
    EXPECT_GT(most, 0);
    EXPECT_LT(most, COUNT);
}

} // namespace
