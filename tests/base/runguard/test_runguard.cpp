#include <orv/EnvTools.h>
#include <orv/XRunGuard.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

#include <unistd.h>

using orv::XRunGuard;

namespace {

QString sha1Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString uniqueKey()
{
    return QStringLiteral("orv-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The key files of the system objects go to a folder of this test.
class RunGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        orv::setEnv("TMPDIR", tmp.path());
    }

    // Starts the helper on the key and returns its first output line.
    QString startHelper(QProcess& p, const QString& key)
    {
        p.setProgram(QStringLiteral(ORV_RUNGUARD_HELPER));
        p.setArguments({key});
        p.start();
        if (!p.waitForStarted(30000))
            return QStringLiteral("NOT STARTED");
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(30000))
                return QStringLiteral("NO ANSWER");
        }
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    QTemporaryDir tmp;
};

} // namespace

TEST_F(RunGuardTest, NamesAreHashesOfTheUsersKey)
{
    XRunGuard guard("abc");
    const QString userKey = "abc@uid" + QString::number(::getuid());
    EXPECT_EQ(XRunGuard::userKey("abc"), userKey);
    EXPECT_EQ(guard.memLockKey(), sha1Hex(userKey + "_memLockKey"));
    EXPECT_EQ(guard.sharedmemKey(), sha1Hex(userKey + "_sharedmemKey"));
    const QRegularExpression hex40("^[0-9a-f]{40}$");
    EXPECT_TRUE(hex40.match(guard.memLockKey()).hasMatch());
    EXPECT_TRUE(hex40.match(guard.sharedmemKey()).hasMatch());
    EXPECT_NE(guard.memLockKey(), guard.sharedmemKey());

    XRunGuard upper("ABC");
    EXPECT_NE(upper.memLockKey(), guard.memLockKey());
    EXPECT_NE(upper.sharedmemKey(), guard.sharedmemKey());
    EXPECT_EQ(XRunGuard::hashedName("abc", "_memLockKey"), sha1Hex("abc_memLockKey"));
}

TEST_F(RunGuardTest, OneHolderPerKeyInOneProcess)
{
    const QString key = uniqueKey();
    auto first = std::make_unique<XRunGuard>(key);
    EXPECT_FALSE(first->is_another_instance_running());
    ASSERT_TRUE(first->run_instance_of_program());
    EXPECT_FALSE(first->is_another_instance_running());
    EXPECT_TRUE(first->run_instance_of_program()); // a second claim keeps the key

    XRunGuard second(key);
    EXPECT_TRUE(second.is_another_instance_running());
    EXPECT_FALSE(second.run_instance_of_program());

    XRunGuard otherKey(key + "-other");
    EXPECT_TRUE(otherKey.run_instance_of_program());

    first.reset();
    EXPECT_FALSE(second.is_another_instance_running());
    EXPECT_TRUE(second.run_instance_of_program());
}

TEST_F(RunGuardTest, SecondProcessIsRefusedUntilTheFirstEnds)
{
    const QString key = uniqueKey();
    QProcess owner;
    ASSERT_EQ(startHelper(owner, key), "OWNER");

    QProcess refused;
    EXPECT_EQ(startHelper(refused, key), "DENIED");
    ASSERT_TRUE(refused.waitForFinished(30000));
    EXPECT_EQ(refused.exitCode(), 3);

    {
        XRunGuard here(key);
        EXPECT_TRUE(here.is_another_instance_running());
        EXPECT_FALSE(here.run_instance_of_program());
    }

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
    // created here first, the system semaphore is removed with this object and not left by the killed helper
    XRunGuard semaphoreOwner(key);
    QProcess owner;
    ASSERT_EQ(startHelper(owner, key), "OWNER");
    owner.kill(); // SIGKILL: no clean-up in the owner
    ASSERT_TRUE(owner.waitForFinished(30000));
    EXPECT_EQ(owner.exitStatus(), QProcess::CrashExit);

    XRunGuard here(key);
    EXPECT_FALSE(here.is_another_instance_running());
    EXPECT_TRUE(here.run_instance_of_program());

    QProcess refused;
    EXPECT_EQ(startHelper(refused, key), "DENIED");
    ASSERT_TRUE(refused.waitForFinished(30000));
}

TEST_F(RunGuardTest, KilledHelperThenAnotherProcessTakesOver)
{
    const QString key = uniqueKey();
    // created here first, the system semaphore is removed with this object and not left by the killed helper
    XRunGuard semaphoreOwner(key);
    QProcess owner;
    ASSERT_EQ(startHelper(owner, key), "OWNER");
    owner.kill();
    ASSERT_TRUE(owner.waitForFinished(30000));

    QProcess next;
    EXPECT_EQ(startHelper(next, key), "OWNER");
    next.closeWriteChannel();
    ASSERT_TRUE(next.waitForFinished(30000));
}
