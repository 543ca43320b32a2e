/*
 * Checks how XApp records answer for stored, missing and expanded values, and how XAppManager
 * keeps a list of them in memory and on disk. Tests build a list with make_list, put it into the
 * manager's shared apps() tree, save it and load it back. Others change the file's bytes between
 * save and load: a file that fails to load is moved aside under a ".bad" name and the default list
 * takes its place. Where it can't be moved, saving is refused, so the stored bytes survive. The
 * list, the file path and the notices outlive a test, so set them before relying on them.
 */
#include "gui/apps/LoadNotice.h"
#include "gui/apps/XApp.h"
#include "gui/apps/XAppManager.h"
#include "gui/apps/XType_App.h"

#include "common/LogCapture.h"
#include "common/TestFiles.h"

#include <orv/XByteArray.h>
#include <orv/XMemDevice.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace troskar;

namespace {

// A temporary list file for each test; the manager's state is process-wide.
class AppList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("trosk-apps.bin"));
        XAppManager::set_file(QFileInfo(path));
        XAppManager::apps().clear();
    }

    // Stores twelve keys, the flags with the opposite of their defaults, so a value lost on the
    // way through the file can't pass for a stored one.
    XApp sample(const QString& name)
    {
        XApp app;
        app.setName(name);
        app.setTitle(QStringLiteral("Title of ") + name);
        app.setPath(QStringLiteral("/usr/bin/") + name);
        // The placeholders are stored as plain text; the round trip expects "$(G_DIR)" back
        // unexpanded.
        app.setArguments(QStringLiteral("-x \"$(G_PATH)\""));
        app.setEnviro(QStringLiteral("--A 1"));
        app.setIconPath(QStringLiteral(":/icon.svg"));
        app.setWorkingDir(QStringLiteral("$(G_DIR)"));
        app.setToolTip(QStringLiteral("tip"));
        app.setFlagEnabled(false);
        app.setFlagTerminal(true);
        app.setFlagTermWinOpen(true);
        app.setFlagShowOutput(true);
        return app;
    }

    QByteArray fileBytes() { return orvtest::readFile(path); }

    QTemporaryDir dir;
    QString path;
};

// the keys of each record in a list tree, in stored order
std::vector<QStringList> keysOf(orv::XTree& tree)
{
    std::vector<QStringList> out;
    // records gives pointers into the tree, which therefore has to outlive the loop.
    for (XApp* app : XAppManager::records(tree)) {
        QStringList keys;
        for (const auto& e : app->getMap())
            keys << e.first;
        out.push_back(keys);
    }
    return out;
}

} // namespace

TEST(XApp, GettersAndDefaults)
{
    XApp empty;
    // No key is stored yet, so each getter falls back to its default: enabled is on, the other
    // flags are off.
    EXPECT_TRUE(empty.flagEnabled());
    EXPECT_FALSE(empty.flagTerminal());
    EXPECT_FALSE(empty.flagTermWinOpen());
    EXPECT_FALSE(empty.flagShowOutput());
    EXPECT_EQ(empty.name(), QString());
    EXPECT_FALSE(empty.hasArguments());

    XApp app;
    app.setFlagEnabled(false);
    app.setName(QStringLiteral("ed"));
    EXPECT_FALSE(app.flagEnabled());
    EXPECT_TRUE(app.isName(QStringLiteral("ed")));
    EXPECT_FALSE(app.isName(QStringLiteral("Ed")));
    app.setName(QStringLiteral("vi"));
    // The two entries are the enabled flag and the name; the second setName adds none.
    EXPECT_EQ(app.countEntries(), 2u) << "a value set again replaces the old one";

    // The argument of arguments() chooses between the expanded text and the stored one. An editor
    // of the record needs the stored one, or saving would fix the variable's value of that moment.
    qputenv("TROSK_TEST_VAR", "/some/where");
    app.setArguments(QStringLiteral("$(TROSK_TEST_VAR)"));
    EXPECT_EQ(app.arguments(true), QStringLiteral("/some/where"));
    EXPECT_EQ(app.arguments(false), QStringLiteral("$(TROSK_TEST_VAR)"));
    EXPECT_TRUE(app.hasArguments());
    // Without a title the menu shows the name. A title takes its place, with the variables
    // expanded and the outer spaces trimmed.
    EXPECT_EQ(app.menuText(), QStringLiteral("vi"));
    app.setTitle(QStringLiteral("  Edit $(TROSK_TEST_VAR) "));
    EXPECT_EQ(app.menuText(), QStringLiteral("Edit /some/where"));
    qunsetenv("TROSK_TEST_VAR");
}

TEST(XApp, NewRecordsHaveElevenKeysAndDistinctNames)
{
    XApp a{XApp::NewApp{}};
    XApp b{XApp::NewApp{}};
    EXPECT_EQ(a.countEntries(), 11u);
    // The enabled flag is not among the eleven keys, so flagEnabled answers with its default.
    EXPECT_FALSE(a.containsKey(XApp::KEY_FLAG_ENABLED));
    EXPECT_TRUE(a.flagEnabled());
    EXPECT_EQ(a.name().size(), 9);
    for (QChar c : a.name())
        EXPECT_TRUE(c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    EXPECT_NE(a.name(), b.name());
}

TEST(XApp, CopiesAreDeepAndKeepUnknownKeys)
{
    XApp original;
    original.setName(QStringLiteral("one"));
    // A key that XApp has no setter for must survive copying, or a list would lose it on the way
    // through load, edit and save.
    original.setString(QStringLiteral("zzFuture"), QStringLiteral("kept"));
    XApp copy(original);
    // Renaming the source after the copy shows that the two share no entries.
    original.setName(QStringLiteral("changed"));
    EXPECT_EQ(copy.name(), QStringLiteral("one"));
    EXPECT_EQ(copy.get<QString>(QStringLiteral("zzFuture"), QString()), QStringLiteral("kept"));

    XApp assigned;
    // The title gives the target an entry the source lacks: assignment has to replace the map, not
    // merge into it.
    assigned.setTitle(QStringLiteral("old"));
    assigned = copy;
    EXPECT_FALSE(assigned.containsKey(XApp::KEY_TITLE)) << "old entries go";
    EXPECT_EQ(assigned.name(), QStringLiteral("one"));

    // The braces make this an object; with XApp() in their place the line would declare a
    // function.
    XApp empty(XApp{});
    EXPECT_TRUE(empty.isEmpty());
}

TEST(XApp, ArrayTextShowsFirstAndLastFive)
{
    std::vector<XApp> list;
    // Names n0 to n11: the text shows n0 to n4 and n7 to n11 and leaves out n5 and n6. The checks
    // look for n4, n5 and n11 because "n1" would also be found inside "n10" and "n11".
    for (int i = 0; i < 12; ++i) {
        XApp a;
        a.setName(QStringLiteral("n%1").arg(i));
        list.push_back(a);
    }
    orv::XTree tree = XAppManager::make_list(list);
    const orv::XTreeArray& array = tree.get_tree_array(XAppManager::KEY_PROGRAMS);
    XType_App supporter;
    const QString text = supporter.arrayAsString(array);
    EXPECT_TRUE(text.startsWith(QStringLiteral("XApp [12] {("))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("..., ("))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("n4"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("n5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("n11"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('}')));
}

TEST_F(AppList, DefaultListStartsXdgOpenOnThePath)
{
    XAppManager::reset();
    const auto apps = XAppManager::get_apps();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]->path(), QStringLiteral("xdg-open"));
    // The quotes belong to the stored text and come back with it, as the placeholder is not
    // expanded here.
    EXPECT_EQ(apps[0]->arguments(), QStringLiteral("\"$(G_PATH)\""));
    EXPECT_FALSE(apps[0]->flagTerminal());
    // flagEnabled is absent, so the default entry counts as enabled, while flagTerminal is stored
    // although it is false.
    EXPECT_EQ(keysOf(XAppManager::apps()).at(0),
              (QStringList{"arguments", "flagTerminal", "name", "path", "title", "toolTip"}));
}

// The layers of the file: digest over the compressed bytes, qCompress header, then the stream.
TEST_F(AppList, FileLayoutOfTheDefaultList)
{
    XAppManager::reset();
    ASSERT_TRUE(XAppManager::save());
    const QByteArray bytes = fileBytes();
    // 16 bytes of digest and the 4-byte length that qCompress puts before its data come before the
    // compressed bytes, so a file with content is longer than 20.
    ASSERT_GT(bytes.size(), 20);
    EXPECT_EQ(orv::MD5::md5_16(bytes.mid(16)), bytes.left(16));
    const QByteArray stream = qUncompress(bytes.mid(16));
    ASSERT_FALSE(stream.isEmpty());

    QDataStream in(stream);
    // The encoding of some types depends on the stream version, so the reader fixes it instead of
    // taking the default of the Qt it is built with.
    in.setVersion(QDataStream::Qt_5_6);
    // Tree names, keys and text values have a 64-bit length in bytes before their UTF-8: "XTree"
    // takes 8 + 5 = 13 bytes.
    auto utf8 = [&in]() {
        qint64 n = 0;
        in >> n;
        QByteArray b(int(n), '\0');
        in.readRawData(b.data(), int(n));
        return QString::fromUtf8(b);
    };
    // Type names have a single length byte: "bool" takes 1 + 4 = 5 bytes.
    auto shortText = [&in]() {
        quint8 n = 0;
        in >> n;
        QByteArray b(int(n), '\0');
        in.readRawData(b.data(), int(n));
        return QString::fromUtf8(b);
    };
    qint32 count = 0;
    qint8 category = 0;
    EXPECT_EQ(utf8(), QStringLiteral("XTree"));
    in >> count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(utf8(), QStringLiteral("programs"));
    in >> category;
    // The category byte comes before the type name: 3 for the array here, 1 for the plain values
    // below.
    EXPECT_EQ(category, 3);
    EXPECT_EQ(shortText(), QStringLiteral("XTreeArray"));
    // The element type is written as a QDataStream QString, a 32-bit byte count and UTF-16, not in
    // either of the forms above: "XApp" takes 4 + 8 = 12 bytes.
    QString elementType;
    in >> elementType;
    EXPECT_EQ(elementType, QStringLiteral("XApp"));
    // The number of records is 64 bits wide, the number of keys in a tree 32. Reading the wrong
    // width would shift everything that follows.
    qint64 records = 0;
    in >> records;
    EXPECT_EQ(records, 1);
    in >> count;
    EXPECT_EQ(count, 6);
    // The keys are in the sorted order of the map, so one pass can read them.
    const QStringList keys{"arguments", "flagTerminal", "name", "path", "title", "toolTip"};
    for (const QString& key : keys) {
        EXPECT_EQ(utf8(), key);
        in >> category;
        EXPECT_EQ(category, 1);
        const QString type = shortText();
        if (key == QLatin1String("flagTerminal")) {
            EXPECT_EQ(type, QStringLiteral("bool"));
            qint8 flag = 9;
            in >> flag;
            EXPECT_EQ(flag, 0);
        } else {
            EXPECT_EQ(type, QStringLiteral("QString"));
            const QString value = utf8();
            if (key == QLatin1String("arguments")) {
                EXPECT_EQ(value, QStringLiteral("\"$(G_PATH)\""));
            }
        }
    }
    // Both checks are needed: atEnd shows that no bytes are left over, the status that no read ran
    // past the end. A failed read also gives 0, which would look like the stored false.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.status(), QDataStream::Ok);
}

TEST_F(AppList, SaveAndLoadRoundTrip)
{
    // "zed" comes before "alpha" to show that the list keeps its own order; only the keys within a
    // record are sorted.
    std::vector<XApp> list{sample(QStringLiteral("zed")), sample(QStringLiteral("alpha")), XApp{XApp::NewApp{}}};
    XAppManager::apps() = XAppManager::make_list(list);
    // The digest is taken before saving and compared after loading, so it covers the values that
    // are not checked one by one.
    const QString digest = XAppManager::apps().calc_MD5Sum(XAppManager::supporter());
    ASSERT_TRUE(XAppManager::save());
    // Without this the checks after load could be met by the records still in memory.
    XAppManager::apps().clear();

    ASSERT_TRUE(XAppManager::load());
    EXPECT_EQ(XAppManager::apps().calc_MD5Sum(XAppManager::supporter()), digest);
    const auto apps = XAppManager::get_apps();
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0]->name(), QStringLiteral("zed"));
    EXPECT_EQ(apps[1]->name(), QStringLiteral("alpha"));
    EXPECT_EQ(apps[1]->workingDir(), QStringLiteral("$(G_DIR)"));
    EXPECT_FALSE(apps[1]->flagEnabled());
    EXPECT_TRUE(apps[1]->flagShowOutput());
    // The order goes by character code: "flagTermWinOpen" comes before "flagTerminal" because "W"
    // is less than "i".
    EXPECT_EQ(keysOf(XAppManager::apps()).at(0),
              (QStringList{"arguments", "enviro", "flagEnabled", "flagShowOutput", "flagTermWinOpen", "flagTerminal",
                           "iconPath", "name", "path", "title", "toolTip", "workingDir"}));

    // a copy is independent of the list
    orv::XTree copy = XAppManager::get_copy();
    XAppManager::records(copy)[0]->setName(QStringLiteral("other"));
    EXPECT_EQ(XAppManager::get_apps()[0]->name(), QStringLiteral("zed"));
}

TEST_F(AppList, MissingFileLeavesTheListAlone)
{
    XAppManager::reset();
    // get_apps gives pointers to the records of the list itself, so the rename changes the list.
    // If load installed the defaults for a missing file, the new name would be gone.
    XAppManager::get_apps()[0]->setName(QStringLiteral("mine"));
    EXPECT_FALSE(XAppManager::load());
    EXPECT_EQ(XAppManager::get_apps()[0]->name(), QStringLiteral("mine"));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
}

// A file that fails to load is kept aside and never saved over; the defaults are installed.
TEST_F(AppList, DamagedFileIsKeptAsBad)
{
    struct Row
    {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    } rows[] = {
        {"flipped digest byte",
         [](QByteArray b) {
             // Byte 3 lies within the 16-byte digest; the data after it stays whole.
             b[3] = char(b[3] ^ 0x40);
             return b;
         }},
        {"flipped data byte",
         [](QByteArray b) {
             // This byte lies in the compressed data, so the stored digest no longer fits it.
             b[b.size() - 2] = char(b[b.size() - 2] ^ 0x01);
             return b;
         }},
        {"truncated", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"wrong tree type",
         [](QByteArray) {
             // The same layout as a real stream, but with the type name "Tree" and no entries: 8 +
             // 4 + 4 = 16 bytes.
             QByteArray stream;
             QDataStream s(&stream, QIODevice::WriteOnly);
             s << qint64(4);
             s.writeRawData("Tree", 4);
             s << qint32(0);
             return QByteArray(orv::XByteArray::compress(orv::XByteArray(stream)));
         }},
        {"garbage", [](QByteArray) { return QByteArray(40, 'x'); }},
    };
    for (const Row& r : rows) {
        XAppManager::set_file(QFileInfo(path));
        XAppManager::apps() = XAppManager::make_list({sample(QStringLiteral("precious"))});
        ASSERT_TRUE(XAppManager::save());
        const QByteArray damaged = r.damage(fileBytes());
        // writeFile gives the path of the written file, empty when writing failed.
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-apps.bin"), damaged).isEmpty());

        EXPECT_FALSE(XAppManager::load()) << r.name;
        EXPECT_EQ(orvtest::readFile(path + QStringLiteral(".bad")), damaged) << r.name;
        // The file is moved, not copied: nothing is left under the old name for the next save to
        // replace.
        EXPECT_FALSE(QFileInfo::exists(path)) << r.name;
        const auto apps = XAppManager::get_apps();
        ASSERT_EQ(apps.size(), 1u) << r.name;
        EXPECT_EQ(apps[0]->path(), QStringLiteral("xdg-open")) << r.name;

        // the next save writes a new file; the damaged one stays in ".bad"
        EXPECT_TRUE(XAppManager::save()) << r.name;
        EXPECT_EQ(orvtest::readFile(path + QStringLiteral(".bad")), damaged) << r.name;
        // The next row expects its copy as ".bad" again; with this one still there it would become
        // ".bad.2".
        QFile::remove(path + QStringLiteral(".bad"));
    }
}

TEST_F(AppList, EachDamagedFileKeepsItsOwnCopy)
{
    const QByteArray first(40, 'x');
    const QByteArray second(50, 'y');
    for (const QByteArray& damaged : {first, second}) {
        XAppManager::set_file(QFileInfo(path));
        ASSERT_FALSE(orvtest::writeFile(dir, QStringLiteral("trosk-apps.bin"), damaged).isEmpty());
        EXPECT_FALSE(XAppManager::load());
        // Saving stays allowed because the damaged bytes were moved out of the way.
        EXPECT_FALSE(XAppManager::isSaveRefused());
    }
    // The first copy has no number, so the second one gets 2.
    EXPECT_EQ(orvtest::readFile(path + QStringLiteral(".bad")), first);
    EXPECT_EQ(orvtest::readFile(path + QStringLiteral(".bad.2")), second);
}

TEST_F(AppList, NoSaveOverAFileThatCouldNotBeMovedAside)
{
    // 250 letters and ".bin" make 254 characters, just within the usual limit of 255; with ".bad"
    // it would be 258, so the rename fails.
    const QByteArray damaged(64, 'z');
    // a name with no room for the suffix of a kept copy ("<name>.bad" is longer than a name may be)
    path = orvtest::writeFile(dir, QString(250, QLatin1Char('a')) + QStringLiteral(".bin"), damaged);
    ASSERT_FALSE(path.isEmpty());
    XAppManager::set_file(QFileInfo(path));

    EXPECT_FALSE(XAppManager::load());
    EXPECT_TRUE(XAppManager::isSaveRefused());
    EXPECT_EQ(XAppManager::get_apps().size(), 1u) << "defaults installed";
    // The defaults in memory must not replace the only copy of the damaged bytes.
    EXPECT_FALSE(XAppManager::save());
    EXPECT_EQ(fileBytes(), damaged);
}

TEST_F(AppList, EmptyListRoundTrip)
{
    XAppManager::apps() = XAppManager::make_list({});
    ASSERT_TRUE(XAppManager::save());
    // The reset puts the default record into the list, so an empty list afterwards can only come
    // from the file.
    XAppManager::reset();
    ASSERT_TRUE(XAppManager::load());
    EXPECT_TRUE(XAppManager::get_apps().empty());
    // An empty list still has its key. That tells it from a tree with no list, which load treats
    // as damaged.
    EXPECT_TRUE(XAppManager::apps().containsKey(XAppManager::KEY_PROGRAMS));
}

// A list file with a sound digest whose "programs" is no array of records is damaged as well:
// loaded as an empty list, the editor's OK would save that over it.
TEST_F(AppList, ProgramsOfAnotherTypeAreADamagedFile)
{
    struct Row
    {
        const char* name;
        std::function<orv::XTree()> make;
    } rows[] = {
        {"array of plain trees",
         [] {
             orv::XTree tree;
             orv::XTreeArray array;
             // createArray gives a pointer to the first of the two elements; the other one stays
             // empty.
             array.createArray<orv::XTree>(2)[0].setString(QStringLiteral("name"), QStringLiteral("a"));
             tree.set(XAppManager::KEY_PROGRAMS, std::move(array));
             return tree;
         }},
        {"a text",
         [] {
             orv::XTree tree;
             tree.setString(XAppManager::KEY_PROGRAMS, QStringLiteral("xdg-open"));
             return tree;
         }},
        {"no list at all",
         [] {
             orv::XTree tree;
             tree.setString(QStringLiteral("other"), QStringLiteral("x"));
             return tree;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        XAppManager::set_file(QFileInfo(path));
        XAppManager::apps() = r.make();
        // save writes these trees without complaint, so it is load that has to check the type
        // under the key.
        ASSERT_TRUE(XAppManager::save());
        const QByteArray stored = fileBytes();
        LoadNotice::clear();

        EXPECT_FALSE(XAppManager::load());
        EXPECT_FALSE(QFileInfo::exists(path));
        // The pattern asks for a further dot after "bin", so the list file itself does not match.
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("trosk-apps.bin.*")}, QDir::Files);
        // This has to stop the test on failure, as at(0) below needs an entry.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(orvtest::readFile(dir.filePath(kept.at(0))), stored);
        // the notice names the copy that holds the bytes
        EXPECT_EQ(LoadNotice::pending(), QStringList{dir.filePath(kept.at(0))});
        const auto apps = XAppManager::get_apps();
        ASSERT_EQ(apps.size(), 1u);
        EXPECT_EQ(apps[0]->path(), QStringLiteral("xdg-open"));
        QFile::remove(dir.filePath(kept.at(0)));
    }
    LoadNotice::clear();
}
