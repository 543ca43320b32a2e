/*
 * Exercises the Preview base class through FakePreview, a small subclass that supplies the
 * required overrides and leaves the rest to the base. The tests feed it extension sets and
 * category numbers and read back the base's answers on suffixes, category bits, size and
 * visibility. Opening and closing go through a counter that is static in Preview, so its value
 * carries over from one test to the next within a process. A FakePreview has no widget until ini()
 * is called, and both states are tested.
 */
#include <orv/lumex/Preview.h>
#include <orv/XMemFile.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

using orv::Preview;

namespace {

// A preview over a plain widget with a chosen extension set.
class FakePreview : public Preview
{
public:
    explicit FakePreview(std::initializer_list<const char*> exts, unsigned int category = 6) : m_category(category)
    {
        for (const char* e : exts)
            extensions.insert(QString::fromLatin1(e));
    }
    QWidget* widget_preview() override { return m_widget.get(); }
    unsigned int get_category() const override { return m_category; }
    void ini() override
    {
        // Replaces any earlier widget, which the unique_ptr deletes. The 120 by 80 size is what
        // current_size() is later expected to report.
        m_widget.reset(new QWidget);
        m_widget->resize(120, 80);
    }
    bool open_file(const QFileInfo& info) override
    {
        // The file is never looked at, so a path that does not exist, such as a.txt, opens and
        // counts as well.
        increment_open_counter();
        m_file = info;
        return true;
    }
    void close_preview() override { decrement_open_counter(); }
    QFileInfo file_info() const override { return m_file; }
    QString type() const override { return QStringLiteral("FakePreview"); }
    QString name() const override { return QStringLiteral("Fake"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override { return name() + QStringLiteral(": can handle ") + file_extentions_as_string(); }

private:
    unsigned int m_category;
    std::unique_ptr<QWidget> m_widget;
    QFileInfo m_file;
};

TEST(PreviewInterface, HandlesFilesByLowerCaseSuffix)
{
    FakePreview text({"txt", "md"});
    // The suffix is lower-cased and is the part after the last dot: README.MD gives md and
    // matches, while x.md.bak gives bak and does not.
    struct Case
    {
        const char* name;
        bool handled;
    } cases[] = {{"README.MD", true}, {"notes.txt", true}, {"a.zip", false}, {"Makefile", false}, {"x.md.bak", false}};
    for (const Case& c : cases)
        EXPECT_EQ(text.can_handle_file(QFileInfo(QString::fromLatin1(c.name))), c.handled) << c.name;

    // a file without a suffix matches only an empty-string entry
    FakePreview bare({""});
    EXPECT_TRUE(bare.can_handle_file(QFileInfo(QStringLiteral("Makefile"))));
}

TEST(PreviewInterface, ExtensionListText)
{
    EXPECT_EQ(FakePreview({}).file_extentions_as_string(), QString());
    EXPECT_EQ(FakePreview({"*"}).file_extentions_as_string(), QStringLiteral("*,"));
    // Each entry is followed by a comma, the last one too. The order of two entries is not fixed,
    // so both orders are accepted.
    const QString two = FakePreview({"a", "b"}).file_extentions_as_string();
    EXPECT_TRUE(two == QStringLiteral("a,b,") || two == QStringLiteral("b,a,")) << two.toStdString();
}

TEST(PreviewInterface, CategoryBits)
{
    // 14 is 8 + 4 + 2: the category is a set of bits, so one preview can answer yes to several of
    // these questions at once.
    FakePreview xml({}, 14);
    EXPECT_TRUE(xml.is_xml());
    EXPECT_TRUE(xml.is_text());
    EXPECT_TRUE(xml.is_hex());
    EXPECT_FALSE(xml.is_image());
    EXPECT_FALSE(xml.is_dir());
    EXPECT_FALSE(xml.is_user_defined());
    EXPECT_TRUE(FakePreview({}, 0x10000 | 32).is_user_defined());
}

TEST(PreviewInterface, OpenCounterNeverBelowZero)
{
    FakePreview p({"txt"});
    const int before = Preview::open_counter();
    p.open_file(QFileInfo(QStringLiteral("a.txt")));
    EXPECT_EQ(Preview::open_counter(), before + 1);
    // One open is met by five closes; the surplus ones must leave the count at 0 and not drive it
    // negative.
    for (int i = 0; i < 5; ++i)
        p.close_preview();
    EXPECT_EQ(Preview::open_counter(), 0);
}

TEST(PreviewInterface, WidgetStateAndFile)
{
    FakePreview p({"txt"});
    EXPECT_EQ(p.current_size(), QSize(0, 0));
    EXPECT_FALSE(p.is_visible());
    p.ini();
    EXPECT_EQ(p.current_size(), QSize(120, 80));
    EXPECT_FALSE(p.is_visible());
    p.widget_preview()->show();
    EXPECT_TRUE(p.is_visible());

    QTemporaryDir dir;
    const QString x = dir.filePath(QStringLiteral("x.txt"));
    const QString y = dir.filePath(QStringLiteral("y.txt"));
    for (const QString& path : {x, y}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    p.open_file(QFileInfo(x));
    EXPECT_TRUE(p.is_file(QFileInfo(x)));
    EXPECT_FALSE(p.is_file(QFileInfo(y)));
    p.close_preview();
    // the base refuses memory blocks
    EXPECT_FALSE(p.set_mem_file(orv::XMemFile("abc")));
}

TEST(PreviewInterface, DebugFlagAndDoubleClickListener)
{
    FakePreview p({"txt"});
    EXPECT_FALSE(p.is_debug());
    p.set_debug(true);
    EXPECT_TRUE(p.is_debug());
    const Preview* got = nullptr;
    p.listenerDoubleClick += [&](const Preview* sender) { got = sender; };
    p.listenerDoubleClick.fire(&p);
    EXPECT_EQ(got, &p);
    EXPECT_EQ(p.get_font().pixelSize(), 14);
}

} // namespace
