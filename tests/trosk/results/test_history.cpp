#include <gui/History.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

using troskar::History;

namespace {

// One step of a walk through the history and what it must leave behind.
struct Step
{
    char op;          // 'a' add, '<' get_prev, '>' get_next, 'r' reset, 'i' set_index + update_state
    const char* arg;  // file to add; for 'i' the index as text
    const char* got;  // name returned by '<' / '>', "" for an empty entry
    const char* list; // listing() afterwards
    const char* state;
    int fired; // listener calls made by this step
};

class HistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"A", "B", "C", "D"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        history.listenerState.add([this] { ++fired; });
        history.update_state();
        fired = 0;
    }

    QFileInfo fi(const char* name) const { return QFileInfo(dir.filePath(QString::fromLatin1(name))); }

    // names of the entries, the current one in brackets
    std::string listing() const
    {
        std::string out;
        for (std::size_t i = 0; i < history.count(); ++i) {
            const std::string name = history.files()[i].fileName().toStdString();
            out += i == history.current_index() ? "[" + name + "]" : name;
        }
        return out;
    }

    void runSteps(const std::vector<Step>& steps)
    {
        for (std::size_t n = 0; n < steps.size(); ++n) {
            const Step& s = steps[n];
            SCOPED_TRACE("step " + std::to_string(n) + " op " + s.op);
            fired = 0;
            QFileInfo got;
            switch (s.op) {
            case 'a':
                history.addFile(fi(s.arg));
                break;
            case '<':
                got = history.get_prev();
                break;
            case '>':
                got = history.get_next();
                break;
            case 'r':
                history.reset();
                break;
            case 'i':
                history.set_index(static_cast<unsigned int>(std::stoi(s.arg)));
                history.update_state();
                break;
            }
            if (s.op == '<' || s.op == '>') {
                EXPECT_EQ(got.fileName().toStdString(), std::string(s.got));
            }
            EXPECT_EQ(listing(), std::string(s.list));
            EXPECT_EQ(history.state_to_string().toStdString(), std::string(s.state));
            EXPECT_EQ(fired, s.fired);
        }
    }

    QTemporaryDir dir;
    History history;
    int fired = 0;
};


} // namespace

TEST_F(HistoryTest, StartsUninitialisedAndTheFirstUpdateDisablesBoth)
{
    History fresh;
    int calls = 0;
    fresh.listenerState.add([&calls] { ++calls; });
    EXPECT_EQ(fresh.state_to_string(), QStringLiteral("NOT_INITIALIZED"));
    fresh.update_state();
    EXPECT_EQ(fresh.state_to_string(), QStringLiteral("NOT_ENABLED"));
    EXPECT_EQ(calls, 1);
    fresh.update_state();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fresh.has_prev());
    EXPECT_FALSE(fresh.has_next());
}

TEST_F(HistoryTest, SequenceTable)
{
    const std::vector<Step> steps = {
        {'a', "A", "", "[A]", "NOT_ENABLED", 0},
        {'a', "B", "", "A[B]", "PREV", 1},
        {'a', "C", "", "AB[C]", "PREV", 0},
        {'<', "", "B", "A[B]C", "PREV | NEXT", 1},
        {'<', "", "A", "[A]BC", "NEXT", 1},
        {'<', "", "", "[A]BC", "NEXT", 0}, // past the front: empty, state kept
        {'>', "", "B", "A[B]C", "PREV | NEXT", 1},
        {'<', "", "A", "[A]BC", "NEXT", 1},
        {'a', "D", "", "A[D]", "PREV", 1},        // the forward part B, C is dropped
        {'>', "", "", "A[D]", "PREV", 0},         // past the end
        {'a', "D", "", "AD[D]", "PREV", 0},       // the same entry twice is two entries
        {'a', "missing", "", "AD[D]", "PREV", 0}, // not recorded
        {'i', "0", "", "[A]DD", "NEXT", 1},
        {'i', "7", "", "[A]DD", "NEXT", 0}, // outside the list: ignored
        {'i', "1", "", "A[D]D", "PREV | NEXT", 1},
    };
    runSteps(steps);
}

TEST_F(HistoryTest, ResetFiresButKeepsTheStateBitsUntilTheNextAdd)
{
    const std::vector<Step> steps = {
        {'a', "A", "", "[A]", "NOT_ENABLED", 0},
        {'a', "B", "", "A[B]", "PREV", 1},
        {'r', "", "", "", "PREV", 1},
        {'>', "", "", "", "PREV", 0}, // nothing to step to
        {'<', "", "", "", "PREV", 0},
        {'a', "C", "", "[C]", "NOT_ENABLED", 1},
    };
    runSteps(steps);
}

TEST_F(HistoryTest, ResetStateAnswersPrevUntilRecomputed)
{
    history.addFile(fi("A"));
    history.addFile(fi("B"));
    history.reset();
    EXPECT_TRUE(history.has_prev());
    EXPECT_EQ(history.count(), 0u);
    EXPECT_EQ(history.current_index(), 0u);
    EXPECT_TRUE(history.get_prev().filePath().isEmpty());
}
