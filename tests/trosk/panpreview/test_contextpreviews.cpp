// The context of previews: the preview chosen for a file and the cycle list by file type.
#include "dir/AbstractPreviewDir.h"
#include "dir/ContextPreviews.h"
#include "dir/XContainerPreviews.h"

#include "common/ConfigDirTest.h"
#include "common/TestFiles.h"

#include <orv/lumex/Preview.h>
#include <orv/lumex/XTools.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSet>

#include <memory>
#include <set>

using namespace troskar;

namespace {

// Selects real files through a context bound to a container of the standard previews, and checks
// which preview is shown, which cycle list belongs to it and where the cycle index stands. The
// fixture writes the files and builds window, container and bound widget anew for each test; the
// window owns both widgets. Keyboard modifier, hooks and current preview are shared by the whole
// process, so the fixture resets the first two, and deleting the window makes the context forget
// the third. A selection comes first in most tests, because list and index follow from it.
QByteArray pngBytes()
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which Qt could derive it.
    img.save(&buffer, "PNG");
    return bytes;
}

// An image that is XML text at the same time, the one case here where the shown preview is missing
// from the cycle list.
const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                        "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>\n";

class ContextPreviewsTest : public orvtest::ConfigDirTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base returns just from the base; the wrapper stops this method
        // too, so nothing is written without a folder.
        ASSERT_NO_FATAL_FAILURE(ConfigDirTest::SetUp());

        files.mkdir(QStringLiteral("files"));
        // From here on the directory object stands for the subfolder, and the write and file
        // helpers resolve names against it.
        files.cd(QStringLiteral("files"));
        write(QStringLiteral("a.xml"), "<?xml version=\"1.0\"?>\n<root><child name=\"x\"/></root>\n");
        write(QStringLiteral("b.cpp"), "int main()\n{\n    return 0;\n}\n");
        write(QStringLiteral("c.png"), pngBytes());
        write(QStringLiteral("d.svg"), kSvg);
        write(QStringLiteral("README"), "plain text without an extension\nsecond line\n");
        // The length is given because the data starts with a zero byte: 6 bytes, the 6 letters and
        // 2 zero bytes make 14. The literal is split before the letters because a hex escape would
        // take the following b as another digit.
        write(QStringLiteral("blob"), QByteArray("\x00\x01\x02\xff\xfe\x00"
                                                 "binary"
                                                 "\x00\x00",
                                                 14));
        files.mkdir(QStringLiteral("sub"));

        window = std::make_unique<QWidget>();
        // Held by a plain pointer: the parent set next owns the container and deletes it.
        container = new XContainerPreviews();
        container->setParent(window.get());
        container->addStandardPreviews();
        // A widget apart from the container, so the hook test can tell which of the two is
        // reported.
        bound = new QWidget(window.get());
        context.setName(QStringLiteral("CONTEXT-MAIN"));
        context.ini(bound, container);
        // A modifier changes what a selection does, so each test starts with none.
        orv::XTools::set_modifier(0);
    }

    // The hooks can refer to locals of a finished test and are removed before the window goes. The
    // base comes last because the files lie in its folder.
    void TearDown() override
    {
        orv::XTools::set_modifier(0);
        ContextPreviews::setStatusBarHook({});
        ContextPreviews::setSearchContentHook({});
        window.reset();
        ConfigDirTest::TearDown();
    }

    void write(const QString& name, const QByteArray& data)
    {
        QFile f(files.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // Works for names that do not exist as well, which the drag test needs.
    QFileInfo file(const QString& name) const { return QFileInfo(files.filePath(name)); }

    // the type of the preview whose widget the container shows
    QString shownType() const
    {
        // Without a preview for the current widget the result is a text that equals no type name,
        // so a comparison fails with a readable message.
        orv::Preview* p = container->previewByWidget(container->currentWidget());
        return p ? p->type() : QStringLiteral("<none>");
    }

    // A set drops order and duplicates, so it shows just which types are present; the wrapping
    // test checks the number of entries.
    std::set<QString> cycleTypes() const
    {
        std::set<QString> out;
        for (orv::Preview* p : context.cycleList())
            out.insert(p->type());
        return out;
    }

    // Initialised from the base's folder, which exists by then because base classes are
    // constructed before members.
    QDir files{dir.path()};
    std::unique_ptr<QWidget> window;
    XContainerPreviews* container = nullptr;
    QWidget* bound = nullptr;
    ContextPreviews context;
};

const QString kHex = QStringLiteral("PreviewHex");
const QString kXml = QStringLiteral("PreviewXml");
const QString kText = QStringLiteral("PreviewAscii");
const QString kImage = QStringLiteral("PreviewImage");

} // namespace

// Each row names the preview shown and the types to cycle through. For d.svg the two disagree: the
// image preview shows it, while the list holds hex, XML and text. README has no extension and
// still counts as text; blob has none either and opens as hex.
TEST_F(ContextPreviewsTest, PreviewAndCycleListByFileType)
{
    struct Case
    {
        const char* file;
        QString shown;
        std::set<QString> cycle;
    };
    const Case cases[] = {
        {"a.xml", kXml, {kHex, kXml, kText}},   {"b.cpp", kText, {kHex, kText}},  {"c.png", kImage, {kImage, kHex}},
        {"d.svg", kImage, {kHex, kXml, kText}}, {"README", kText, {kHex, kText}}, {"blob", kHex, {kHex, kText}},
    };
    for (const Case& c : cases) {
        context.select_file(file(QString::fromLatin1(c.file)));
        EXPECT_EQ(shownType(), c.shown) << c.file;
        EXPECT_EQ(cycleTypes(), c.cycle) << c.file;
        EXPECT_EQ(context.currentFile(), file(QString::fromLatin1(c.file))) << c.file;
        // Stops before the next line uses the pointer.
        ASSERT_NE(ContextPreviews::currentPreview(), nullptr);
        EXPECT_EQ(ContextPreviews::currentPreview()->type(), c.shown) << c.file;
    }
}

TEST_F(ContextPreviewsTest, CycleIndexFollowsTheChosenPreviewExceptForSvg)
{
    context.select_file(file(QStringLiteral("b.cpp")));
    // A negative index would turn into a huge value in the cast below.
    ASSERT_GE(context.cycleIndex(), 0);
    EXPECT_EQ(context.cycleList().at(static_cast<size_t>(context.cycleIndex()))->type(), kText);
    const int before = context.cycleIndex();
    // the image preview shows an svg file but is not in its cycle list: the index stays
    context.select_file(file(QStringLiteral("d.svg")));
    EXPECT_EQ(context.cycleIndex(), before);
}

// The list has three entries and the file opens as XML, so three steps must visit each entry and
// come back to XML.
TEST_F(ContextPreviewsTest, CyclingWrapsThroughTheList)
{
    context.select_file(file(QStringLiteral("a.xml")));
    const auto list = context.cycleList();
    ASSERT_EQ(list.size(), 3u);
    QStringList seen;
    for (size_t i = 0; i < list.size(); ++i) {
        context.cycle_previews();
        seen << shownType();
    }
    // each preview once, ending on the one the file was opened in
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), 3);
    EXPECT_EQ(seen.last(), kXml);
}

// The list for c.png holds image and hex. The request for XML is therefore ignored and the hex
// preview stays, while image can be chosen again.
TEST_F(ContextPreviewsTest, SetPreviewByTypeOnlyFromTheCycleList)
{
    context.select_file(file(QStringLiteral("c.png")));
    context.set_preview(kHex);
    EXPECT_EQ(shownType(), kHex);
    context.set_preview(kXml);
    EXPECT_EQ(shownType(), kHex);
    context.set_preview(kImage);
    EXPECT_EQ(shownType(), kImage);
}

TEST_F(ContextPreviewsTest, NothingToCycleBeforeSelectionOrForAFolder)
{
    // No file has been selected yet, so there is no list and a step must leave the container's
    // first widget alone.
    QWidget* first = container->currentWidget();
    context.cycle_previews();
    EXPECT_EQ(container->currentWidget(), first);

    context.select_file(file(QStringLiteral("sub")));
    EXPECT_TRUE(context.cycleList().empty());
    QWidget* dirWidget = container->currentWidget();
    ASSERT_NE(dirWidget, nullptr);
    EXPECT_EQ(dirWidget, container->previewDirectory()->widget_preview());
    context.cycle_previews();
    // With an empty list this request finds no hex preview to switch to, so the folder's widget
    // stays.
    context.set_preview(kHex);
    EXPECT_EQ(container->currentWidget(), dirWidget);
}

TEST_F(ContextPreviewsTest, MissingFileIsNotCycled)
{
    context.select_file(file(QStringLiteral("b.cpp")));
    QWidget* shown = container->currentWidget();
    // The file goes after its selection, so its list of two previews still stands; without the
    // check for the file a step would change the widget.
    ASSERT_TRUE(QFile::remove(files.filePath(QStringLiteral("b.cpp"))));
    context.cycle_previews();
    EXPECT_EQ(container->currentWidget(), shown);
}

TEST_F(ContextPreviewsTest, ShiftOpensABinaryFileAsText)
{
    // Set before the selection, which is when the modifier takes effect.
    orv::XTools::set_modifier(Qt::ShiftModifier);
    context.select_file(file(QStringLiteral("blob")));
    EXPECT_EQ(shownType(), kText);
    // the index still names the preview chosen before the switch
    EXPECT_EQ(context.cycleList().at(static_cast<size_t>(context.cycleIndex()))->type(), kHex);
}

// With Control held a selection starts a drag instead of a preview, so current file and widget
// stay. The modifier is cleared afterwards; otherwise the next plain selection would count as a
// drag too.
TEST_F(ContextPreviewsTest, ControlSelectionOnlyDragsAndClearsTheModifier)
{
    context.select_file(file(QStringLiteral("b.cpp")));
    QWidget* shown = container->currentWidget();
    orv::XTools::set_modifier(Qt::ControlModifier);
    // a missing file: the drag gives up at once
    context.select_file(file(QStringLiteral("missing.txt")));
    EXPECT_EQ(context.currentFile(), file(QStringLiteral("b.cpp")));
    EXPECT_EQ(container->currentWidget(), shown);
    EXPECT_EQ(orv::XTools::modifier(), 0u);
}

TEST_F(ContextPreviewsTest, HooksReachTheStatusBarAndTheContentSearch)
{
    QWidget* statusWidget = nullptr;
    QFileInfo statusFile;
    ContextPreviews::setStatusBarHook([&](QWidget* w, const QFileInfo& fi) {
        statusWidget = w;
        statusFile = fi;
    });
    QWidget* searchWindow = nullptr;
    QStringList searched;
    ContextPreviews::setSearchContentHook([&](QWidget* top, const QString& text) {
        searchWindow = top;
        searched << text;
    });
    context.select_file(file(QStringLiteral("b.cpp")));
    EXPECT_EQ(statusWidget, bound);
    EXPECT_EQ(statusFile, file(QStringLiteral("b.cpp")));

    // Assigning the text is what reports a selection. The second, equal assignment is no change,
    // so the list below holds one entry, not two.
    container->selectionText = QStringLiteral("phrase");
    container->selectionText = QStringLiteral("phrase");
    // The search hook gets the top-level window, whereas the status hook above got the bound
    // widget.
    EXPECT_EQ(searchWindow, window.get());
    EXPECT_EQ(searched, QStringList{QStringLiteral("phrase")});
    EXPECT_TRUE(context.isWidget(bound));
    EXPECT_FALSE(context.isWidget(window.get()));
}

TEST_F(ContextPreviewsTest, CurrentPreviewIsForgottenWithItsContainer)
{
    context.select_file(file(QStringLiteral("b.cpp")));
    ASSERT_NE(ContextPreviews::currentPreview(), nullptr);
    // Deletes the container and its previews with the window, so the remembered preview must turn
    // null instead of dangling.
    window.reset();
    EXPECT_EQ(ContextPreviews::currentPreview(), nullptr);

    // a context of another container goes on without touching the deleted preview
    window = std::make_unique<QWidget>();
    auto* other = new XContainerPreviews();
    other->setParent(window.get());
    other->addStandardPreviews();
    // A new context is used because the fixture's own one is bound to widgets that are deleted by
    // now.
    ContextPreviews second;
    second.ini(window.get(), other);
    second.select_file(file(QStringLiteral("a.xml")));
    ASSERT_NE(ContextPreviews::currentPreview(), nullptr);
    EXPECT_EQ(ContextPreviews::currentPreview()->type(), kXml);
}

// Null is the answer for no container and for a container without previews; callers must expect it
// until the standard previews are added.
TEST(ContextPreviewsText, TextPreviewOfAContainer)
{
    EXPECT_EQ(ContextPreviews::dadi_ascii_preview(nullptr), nullptr);
    XContainerPreviews empty;
    EXPECT_EQ(ContextPreviews::dadi_ascii_preview(&empty), nullptr);
    empty.addStandardPreviews();
    ASSERT_NE(ContextPreviews::dadi_ascii_preview(&empty), nullptr);
    EXPECT_EQ(ContextPreviews::dadi_ascii_preview(&empty)->type(), kText);
}
