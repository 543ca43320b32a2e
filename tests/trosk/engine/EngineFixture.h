#ifndef TROSKAR_TESTS_ENGINEFIXTURE_H
#define TROSKAR_TESTS_ENGINEFIXTURE_H

#include "common/ProcessUntil.h"
#include "common/TestFiles.h"

#include <dadi/Trosk.h>
#include <dadi/ThreadControllerDadi.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace enginetest {

// A folder of files and the records the engine is handed (kept alive here, as the scan does).
class EngineFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::deque<QFileInfo> records;
    int poolThreadsBefore = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        poolThreadsBefore = QThreadPool::globalInstance()->maxThreadCount();
    }
    void TearDown() override { QThreadPool::globalInstance()->setMaxThreadCount(poolThreadsBefore); }

    const QFileInfo* add(const QString& name, const QByteArray& data)
    {
        const QString path = orvtest::writeFile(dir, name, data);
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        records.emplace_back(path);
        records.back().size(); // the record keeps what it saw, as a scanned one does
        return &records.back();
    }
    const QFileInfo* addPath(const QString& path)
    {
        records.emplace_back(path);
        return &records.back();
    }
    std::vector<const QFileInfo*> list() const
    {
        std::vector<const QFileInfo*> out;
        for (const QFileInfo& fi : records)
            out.push_back(&fi);
        return out;
    }
};

// A parsed content expression; the test fails when it does not parse.
inline orv::dadi::XContentFilter filterOf(const char* expression,
                                          orv::dadi::XContentFilter::Scope scope = orv::dadi::XContentFilter::Paragraph,
                                          bool regEx = false)
{
    orv::dadi::XContentFilter f;
    f.scope = scope;
    EXPECT_TRUE(f.createSymbols(QString::fromUtf8(expression), regEx)) << expression;
    return f;
}

// Starts a search and delivers events until it ended; the number of done calls.
inline int runSearch(troskar::Trosk& engine, std::vector<const QFileInfo*> files, int* doneCounter)
{
    engine.prepareFiles(std::move(files));
    engine.start_search();
    const int before = *doneCounter;
    EXPECT_TRUE(orvtest::processUntil([&] { return *doneCounter > before; }, 120000));
    return *doneCounter - before;
}

// "path: start-end/category ..." per result, sorted by path; a B marks a binary layer.
inline std::vector<std::string> describe(const std::vector<troskar::FileResult>& results)
{
    std::vector<std::string> out;
    for (const troskar::FileResult& r : results) {
        QString s = r.fileInfo.absoluteFilePath() + (r.ramLayer.is_binary_file() ? " B:" : ":");
        for (const orv::dadi::XRam& m : r.ramLayer.arMarkRam)
            s += QString(" %1-%2/%3").arg(m.start).arg(m.end).arg(m.category);
        out.push_back(s.toStdString());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Delivers every report that ended searches have posted: their pool tasks have all returned.
inline void deliverLateReports()
{
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(120000));
    QCoreApplication::sendPostedEvents();
}

inline unsigned long long filesSearched(troskar::Trosk& engine)
{
    unsigned long long n = 0;
    for (const troskar::DadiThread& w : engine.controller->arThreads)
        n += w.stats.filesTotal.load();
    return n;
}

} // namespace enginetest

#endif
