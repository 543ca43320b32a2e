/*
 * Checks that a key has one holder at a time, both among guards inside the test process and
 * against separate helper processes. The fixture points the temporary and runtime folders to a
 * fresh directory, and the helpers inherit that environment, so both sides meet on the same lock
 * files. A helper answers with one line, and reading that line is how a test knows the claim has
 * been decided before it goes on. An owner keeps its key until its input is closed or it is
 * killed, which lets a test choose when the key becomes free. Leftover files and a foreign System
 * V segment are planted to show that neither counts as a running instance.
 */
#include <orv/EnvTools.h>
#include <orv/XRunGuard.h>

#include "common/QtPrinters.h"
#include "common/RunProgram.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

using orv::XRunGuard;

namespace {

// Computes the expected name independently of the guard: SHA-1 over the UTF-8 bytes, written as 40
// lower-case hex digits.
QString sha1Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// A random UUID keeps the key apart from those of other tests and of test runs going on at the
// same time.
QString uniqueKey()
{
    return QStringLiteral("orv-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A segment of another program on the same System V key as a Qt segment named `name`:
// ftok() keeps only part of the key file's inode, so unrelated names can meet there.
class ForeignSegment
{
public:
    explicit ForeignSegment(const QString& name)
    {
        // The temporary QSharedMemory is asked for its key file's path and is neither created nor
        // attached, so no Qt segment comes into being here.
        const QString keyFile = QSharedMemory(name).nativeKey();
        QFile file(keyFile);
        // ftok() needs an existing file. One that is already there is left unopened and unchanged;
        // otherwise opening it for writing creates it empty.
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            return;
        file.close();
        const key_t key = ::ftok(QFile::encodeName(keyFile).constData(), 'Q');
        if (key == -1)
            return;
        // IPC_EXCL makes the call fail if the key already has a segment, so success proves that
        // this object made it and may remove it later.
        m_id = ::shmget(key, 64, IPC_CREAT | IPC_EXCL | 0600);
        m_created = m_id != -1;
        if (!m_created)
            m_id = ::shmget(key, 0, 0); // some other process already has a segment there
        if (m_id == -1)
            return;
        m_addr = ::shmat(m_id, nullptr, 0); // its owner stays attached, as a running program does
        // shmat() reports failure as address -1, not null. Turning that into null lets isValid()
        // and the destructor use one plain test.
        if (m_addr == reinterpret_cast<void*>(-1))
            m_addr = nullptr;
    }
    // Detaches first, then removes the segment, but only one made here: a segment found on the key
    // belongs to another process and must survive.
    ~ForeignSegment()
    {
        if (m_addr)
            ::shmdt(m_addr);
        if (m_created)
            ::shmctl(m_id, IPC_RMID, nullptr);
    }

    // A copy would detach the same address and remove the same segment a second time.
    ForeignSegment(const ForeignSegment&) = delete;
    ForeignSegment& operator=(const ForeignSegment&) = delete;

    // The early returns in the constructor leave the address null, so this is true only when key,
    // segment and attachment all succeeded.
    bool isValid() const { return m_addr != nullptr; }

private:
    int m_id = -1;
    bool m_created = false;
    void* m_addr = nullptr;
};

// The lock files go to a folder of this test.
class RunGuardTest : public ::testing::Test
{
protected:
    // Must run before a test makes a guard or starts a helper, since both have to see the new
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        orv::setEnv("TMPDIR", tmp.path());
        orv::setEnv("XDG_RUNTIME_DIR", tmp.path());
    }

    // Returns without waiting, so that several helpers can be under way before the first answer is
    // read.
    static void launchHelper(QProcess& p, const QString& key)
    {
        p.setProgram(orvtest::besideTest(ORV_RUNGUARD_HELPER));
        p.setArguments({key});
        p.start();
    }

    // A failed start or a missing answer yields a text that matches neither "OWNER" nor "DENIED",
    // so the caller's comparison fails with a readable reason instead of hanging.
    static QString firstLine(QProcess& p)
    {
        if (!p.waitForStarted(30000))
            return QStringLiteral("NOT STARTED");
        // Output may arrive in pieces, so reading waits for a complete line; the 30 seconds apply
        // to each wait, not to the whole loop.
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(30000))
                return QStringLiteral("NO ANSWER");
        }
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    // Starts the helper on the key and returns its first output line.
    static QString startHelper(QProcess& p, const QString& key)
    {
        launchHelper(p, key);
        return firstLine(p);
    }

    // A helper process on the key says "DENIED" and ends with 3.
    static void expectHelperRefused(const QString& key)
    {
        // A refused helper ends by itself, so its input need not be closed. A failing ASSERT here
        // leaves this function but not the test that called it.
        QProcess refused;
        EXPECT_EQ(startHelper(refused, key), "DENIED");
        ASSERT_TRUE(refused.waitForFinished(30000));
        EXPECT_EQ(refused.exitCode(), 3);
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder. It is deleted
    // after the test body's local guards are gone.
    QTemporaryDir tmp;
};

} // namespace

TEST_F(RunGuardTest, NamesAreHashesOfTheUsersKey)
{
    XRunGuard guard("abc");
    // The user id is part of the hashed text, so the same key used by two users leads to different
    // names.
    const QString userKey = "abc@uid" + QString::number(::getuid());
    EXPECT_EQ(XRunGuard::userKey("abc"), userKey);
    EXPECT_EQ(guard.memLockKey(), sha1Hex(userKey + "_memLockKey"));
    EXPECT_EQ(guard.sharedmemKey(), sha1Hex(userKey + "_sharedmemKey"));
    const QRegularExpression hex40("^[0-9a-f]{40}$");
    EXPECT_TRUE(hex40.match(guard.memLockKey()).hasMatch());
    EXPECT_TRUE(hex40.match(guard.sharedmemKey()).hasMatch());
    EXPECT_NE(guard.memLockKey(), guard.sharedmemKey());

    // Upper and lower case are not folded: "ABC" and "abc" are separate keys.
    XRunGuard upper("ABC");
    EXPECT_NE(upper.memLockKey(), guard.memLockKey());
    EXPECT_NE(upper.sharedmemKey(), guard.sharedmemKey());
    // hashedName() joins its two arguments as they are; the user part has to be in the key
    // already.
    EXPECT_EQ(XRunGuard::hashedName("abc", "_memLockKey"), sha1Hex("abc_memLockKey"));
}

TEST_F(RunGuardTest, OneHolderPerKeyInOneProcess)
{
    const QString key = uniqueKey();
    // Held by pointer so that the claim can be given up in the middle of the test.
    auto first = std::make_unique<XRunGuard>(key);
    EXPECT_FALSE(first->is_another_instance_running());
    ASSERT_TRUE(first->run_instance_of_program());
    // A guard's own claim does not count as another instance.
    EXPECT_FALSE(first->is_another_instance_running());
    // the claim is a file of the user's runtime folder that only the user can open
    const QFileInfo claim(QDir(tmp.path()).filePath(first->sharedmemKey()));
    ASSERT_TRUE(claim.exists());
    // The mask keeps the read and write bits of group and others; none of them may be set.
    EXPECT_EQ(claim.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(first->run_instance_of_program()); // a second claim keeps the key

    XRunGuard second(key);
    EXPECT_TRUE(second.is_another_instance_running());
    EXPECT_FALSE(second.run_instance_of_program());

    XRunGuard otherKey(key + "-other");
    EXPECT_TRUE(otherKey.run_instance_of_program());

    // Destroying the holder frees the key, and the guard that was refused before can claim it on a
    // new try, without being rebuilt.
    first.reset();
    EXPECT_FALSE(second.is_another_instance_running());
    EXPECT_TRUE(second.run_instance_of_program());
}

TEST_F(RunGuardTest, SecondProcessIsRefusedUntilTheFirstEnds)
{
    const QString key = uniqueKey();
    QProcess owner;
    ASSERT_EQ(startHelper(owner, key), "OWNER");

    expectHelperRefused(key);

    {
        XRunGuard here(key);
        EXPECT_TRUE(here.is_another_instance_running());
        EXPECT_FALSE(here.run_instance_of_program());
    }

    // End of input ends the helper's read loop, so it returns from main with 0 and its guard is
    // destroyed in the normal way.
    owner.closeWriteChannel();
    ASSERT_TRUE(owner.waitForFinished(30000));
    EXPECT_EQ(owner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(owner.exitCode(), 0);

    QProcess next;
    EXPECT_EQ(startHelper(next, key), "OWNER");
    next.closeWriteChannel();
    ASSERT_TRUE(next.waitForFinished(30000));
    EXPECT_EQ(next.exitCode(), 0);
}

TEST_F(RunGuardTest, KilledOwnerDoesNotBlockTheKey)
{
    const QString key = uniqueKey();
    QProcess owner;
    ASSERT_EQ(startHelper(owner, key), "OWNER");
    owner.kill(); // SIGKILL: no clean-up in the owner
    ASSERT_TRUE(owner.waitForFinished(30000));
    // Confirms that the owner died from the signal, so its guard's destructor never ran.
    EXPECT_EQ(owner.exitStatus(), QProcess::CrashExit);

    XRunGuard here(key);
    EXPECT_FALSE(here.is_another_instance_running());
    EXPECT_TRUE(here.run_instance_of_program());

    // The takeover must be a real claim that keeps others out, not just a missing refusal.
    expectHelperRefused(key);
}

TEST_F(RunGuardTest, KilledHelperThenAnotherProcessTakesOver)
{
    const QString key = uniqueKey();
    QProcess owner;
    ASSERT_EQ(startHelper(owner, key), "OWNER");
    owner.kill();
    ASSERT_TRUE(owner.waitForFinished(30000));

    // Here the successor is a fresh process, and the test process itself makes no guard on the
    // key.
    QProcess next;
    EXPECT_EQ(startHelper(next, key), "OWNER");
    next.closeWriteChannel();
    ASSERT_TRUE(next.waitForFinished(30000));
}

TEST_F(RunGuardTest, AnotherProgramsSegmentOnTheSameSystemKeyIsNoInstance)
{
    const QString key = uniqueKey();
    XRunGuard probe(key);
    // The foreign segment sits on the system key derived from the guard's own name and stays
    // attached for the whole test.
    ForeignSegment foreign(probe.sharedmemKey());
    ASSERT_TRUE(foreign.isValid());

    EXPECT_FALSE(probe.is_another_instance_running());
    {
        XRunGuard here(key);
        ASSERT_TRUE(here.run_instance_of_program());
        // With the foreign segment still there, a real claim must be noticed, and its end as well.
        EXPECT_TRUE(probe.is_another_instance_running());
        expectHelperRefused(key);
    }
    EXPECT_FALSE(probe.is_another_instance_running());
}

TEST_F(RunGuardTest, ExactlyOneOfSimultaneousStartsHoldsTheKey)
{
    const QString key = uniqueKey();
    constexpr int STARTS = 6;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < STARTS; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        launchHelper(*starts.back(), key);
    }
    // Answers are counted before any input is closed. The owner therefore holds the key until all
    // have answered, and a slow starter cannot find it free again and become a second owner.
    int owners = 0;
    int denied = 0;
    for (auto& p : starts) {
        const QString answer = firstLine(*p);
        owners += answer == "OWNER";
        denied += answer == "DENIED";
    }
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(denied, STARTS - 1);
    for (auto& p : starts) {
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(30000));
    }
}

// What a crash, a full disk or another hand leaves in place of the lock files is no running instance:
// the key is claimed, or, where no lock can be taken at all, the instance runs and is told why.
TEST_F(RunGuardTest, LeftoversInPlaceOfTheLockFilesNeverRefuse)
{
    const struct
    {
        const char* name;
        // Puts the leftover at the given path and returns false if that failed, so a case cannot
        // pass without its leftover.
        std::function<bool(const QString&)> make;
        bool guarded; // the claim holds: a second guard on the key is refused
    } cases[] = {
        {"empty", [](const QString& p) { return QFile(p).open(QIODevice::WriteOnly); }, true},
        {"empty, two hours old",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly)
                    && f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime);
         },
         true},
        {"garbage",
         [](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write("\xff\x01 12345 garbage\n") > 0;
         },
         true},
        {"garbage with a NUL",
         [](const QString& p) {
             QFile f(p);
             // The length keeps the bytes after the NUL, where QByteArray would otherwise stop. 15
             // is the 14 characters written plus the literal's closing NUL.
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray("\xff\x00garbage\n-17\n", 15)) == 15;
         },
         true},
        {"a folder", [](const QString& p) { return QDir().mkpath(p + "/inside"); }, false},
        {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = uniqueKey();
        {
            // This guard only supplies the two names; it is gone before the first claim is tried.
            XRunGuard names(key);
            for (const QString& name : {names.memLockKey(), names.sharedmemKey()})
                ASSERT_TRUE(c.make(QDir(tmp.path()).filePath(name)));
        }
        XRunGuard first(key);
        EXPECT_FALSE(first.is_another_instance_running());
        EXPECT_TRUE(first.run_instance_of_program());
        // The reason is empty exactly when a lock is held.
        EXPECT_EQ(first.unguardedReason().isEmpty(), c.guarded) << first.unguardedReason().toStdString();
        if (!c.guarded) {
            EXPECT_TRUE(first.unguardedReason().contains(first.sharedmemKey()));
            // Skips the leading "a ", so "a folder" looks for "folder" and "a FIFO" for "FIFO";
            // the guarded cases do not get here.
            EXPECT_TRUE(first.unguardedReason().contains(c.name + 2)) << first.unguardedReason().toStdString();
        }
        // Without a lock there is nothing to detect, so a second guard is let in too.
        XRunGuard second(key);
        EXPECT_EQ(second.is_another_instance_running(), c.guarded);
        EXPECT_EQ(second.run_instance_of_program(), !c.guarded);
    }
}
