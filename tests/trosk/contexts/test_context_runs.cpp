// Every row of every case table: run the context through the program, check the exit code and
// the output. The rows of a table run a few at a time, each in a world of its own.
#include "ContextCase.h"

#include "common/ProcessUntil.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>

namespace ctxtest {

namespace {

constexpr size_t kAtOnce = 4;

void checkRow(const ContextCase& c, const ContextRunResult& run, const ContextWorld& world)
{
    SCOPED_TRACE(c.label.toStdString());
    const std::string out = run.out.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << out;
    EXPECT_FALSE(run.out.contains(QStringLiteral("filtered by:'"))) << "not registered\n" << out;
    for (const QString& text : c.mustContain)
        EXPECT_TRUE(run.out.contains(world.expand(text))) << "missing: " << text.toStdString() << '\n' << out;
    for (const QString& text : c.mustNotContain)
        EXPECT_FALSE(run.out.contains(world.expand(text))) << "unexpected: " << text.toStdString() << '\n' << out;
    // sanitizer reports end the run with an error code, but say so plainly
    EXPECT_FALSE(run.out.contains(QStringLiteral("ERROR: AddressSanitizer"))) << out;
    EXPECT_FALSE(run.out.contains(QStringLiteral("runtime error:"))) << out;
    if (c.check)
        c.check(run, world);
}

struct Running
{
    const ContextCase* row = nullptr;
    std::unique_ptr<ContextWorld> world;
    std::unique_ptr<QProcess> process;
    QString out;
};

} // namespace

std::vector<const std::vector<ContextCase>*>& caseTables()
{
    static std::vector<const std::vector<ContextCase>*> tables;
    return tables;
}

void runTable(const std::vector<ContextCase>& table)
{
    size_t next = 0;
    std::vector<Running> running;
    while (next < table.size() || !running.empty()) {
        while (next < table.size() && running.size() < kAtOnce) {
            Running r;
            r.row = &table[next++];
            r.world = std::make_unique<ContextWorld>();
            ASSERT_TRUE(r.world->isValid()) << r.row->label.toStdString();
            if (r.row->prepare)
                r.row->prepare(*r.world);
            r.process = r.world->start(r.row->context, r.row->args, r.row->quitMs, r.row->environment);
            running.push_back(std::move(r));
        }
        // wait until one of them ends; a run that hangs is killed and fails its row
        const bool ended = orvtest::processUntil(
            [&] {
                for (Running& r : running) {
                    r.out += QString::fromUtf8(r.process->readAll());
                    if (r.process->state() == QProcess::NotRunning)
                        return true;
                }
                return false;
            },
            180000);
        if (!ended) {
            for (Running& r : running) {
                r.process->kill();
                r.process->waitForFinished();
            }
        }
        for (auto it = running.begin(); it != running.end();) {
            if (it->process->state() != QProcess::NotRunning) {
                ++it;
                continue;
            }
            ContextRunResult result = ContextWorld::finish(*it->process);
            result.out.prepend(it->out);
            if (!ended)
                result.exitCode = -1;
            checkRow(*it->row, result, *it->world);
            it = running.erase(it);
        }
    }
}

} // namespace ctxtest
