// The preview container: registry lookups, standard previews, the text preview's menu entries,
// the directory preview and the settings in the configuration node.
#include "dir/PreviewDir.h"
#include "dir/XContainerPreviews.h"

#include "common/LogCapture.h"
#include "common/ProcessUntil.h"

#include <orv/XNode.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/PreviewImage.h>
#include <orv/lumex/PreviewXml.h>
#include <orv/lumex/XAction.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>

#include <functional>
#include <typeinfo>

namespace {

using orvtest::processUntil;

// Exercises the preview container from the outside: the choice of a preview by file extension and
// by widget, the folder preview made on request, the text menu entries, the settings node and the
// shared listener. Each test builds its own container and fills it with addStandardPreviews(),
// before which there is no default preview. Menu entries are looked up with findAction, which
// returns the first action with exactly the given text, or nullptr. The copy entry works with a
// delay, so its effect is awaited through processUntil.
QAction* findAction(const QMenu& menu, const QString& text)
{
    for (QAction* a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

TEST(ContainerPreviews, ChoosesThePreviewByExtension)
{
    troskar::XContainerPreviews c;
    EXPECT_EQ(c.defaultPreview(), nullptr);
    c.addStandardPreviews();
    ASSERT_NE(c.defaultPreview(), nullptr);
    EXPECT_NE(dynamic_cast<orv::PreviewHex*>(c.defaultPreview()), nullptr);

    struct Case
    {
        const char* ext;
        const char* type; // nullptr: none registered, the caller falls back to the default
    };
    const Case cases[] = {
        {"xml", "PreviewXml"}, // the XML preview is registered before the text preview
        {"XML", "PreviewXml"}, // the query is lowered
        {"vcxproj", "PreviewXml"}, {"cpp", "PreviewAscii"}, {"txt", "PreviewAscii"}, {"png", "PreviewImage"},
        {"svg", "PreviewImage"},   {"JPG", "PreviewImage"}, {"", nullptr}, // no extension
        {"*", "PreviewHex"}, // only reached as the default preview, no file name yields it
        {"nosuchext", nullptr},
    };
    for (const Case& k : cases) {
        orv::Preview* p = c.previewByExtension(QString::fromLatin1(k.ext));
        // Cases without a type end here: p is expected to be null, so p->type() below must not be
        // reached.
        if (!k.type) {
            EXPECT_EQ(p, nullptr) << k.ext;
            continue;
        }
        ASSERT_NE(p, nullptr) << k.ext;
        EXPECT_EQ(p->type(), QString::fromLatin1(k.type)) << k.ext;
    }
}

TEST(ContainerPreviews, HoldsFourDistinctPreviewsAndOneDirectoryPreview)
{
    // Has to exist before the second addStandardPreviews(), whose log line is looked up at the
    // end.
    LogCapture log;
    troskar::XContainerPreviews c;
    c.addStandardPreviews();
    const auto all = c.allPreviews();
    EXPECT_EQ(all.size(), 4u);
    for (orv::Preview* p : all)
        EXPECT_EQ(c.previewByWidget(p->widget_preview()), p);
    EXPECT_EQ(c.previewByWidget(nullptr), nullptr);

    // Four widgets for the four previews. The first previewDirectory() makes the folder preview
    // and adds a fifth; the second returns the same object and leaves the count at five.
    const int widgets = c.countChildren();
    EXPECT_EQ(widgets, 4);
    troskar::AbstractPreviewDir* dir = c.previewDirectory();
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->type(), QStringLiteral("PreviewDir"));
    EXPECT_EQ(c.previewDirectory(), dir);
    EXPECT_EQ(c.countChildren(), widgets + 1); // its widget is added once
    EXPECT_EQ(all.count(dir), 0u);

    c.addStandardPreviews(); // a second call only logs
    EXPECT_EQ(c.allPreviews().size(), 4u);
    EXPECT_TRUE(log.find(log.lines(), QStringLiteral("XContainerPreviews::addStandardPreviews, already called")));
}

TEST(ContainerPreviews, CopyToContentSearchTakesOneTo88Characters)
{
    troskar::XContainerPreviews c;
    c.addStandardPreviews();
    int fired = 0;
    QString got;
    c.selectionText.listenerChanged.add([&](const QString& t) {
        ++fired;
        got = t;
    });
    const QString copyText = QStringLiteral("Copy \u2192 Content Search");
    const QString webText = QStringLiteral("Web Search");

    struct Case
    {
        int length;
        bool enabled;
    };
    // Values on both sides of the two limits: 0 and 89 lie just outside, 1 and 88 just inside.
    // Outside the range the entry stays in the menu but is disabled.
    for (const Case& k : {Case{0, false}, Case{1, true}, Case{88, true}, Case{89, false}}) {
        QMenu menu;
        c.addTextMenuEntries(menu, QString(k.length, QLatin1Char('a')));
        QAction* copy = findAction(menu, copyText);
        ASSERT_NE(copy, nullptr) << k.length;
        EXPECT_EQ(copy->isEnabled(), k.enabled) << k.length;
        QAction* web = findAction(menu, webText);
        ASSERT_NE(web, nullptr) << k.length;
        EXPECT_NE(web->menu(), nullptr) << k.length;
    }

    // the same selection copied twice fires twice: the field may have changed in between
    const QString sel = QStringLiteral("needle");
    // The menu is declared inside the loop body and so lives through the wait, which the delayed
    // entry needs. The counter must reach 1, then 2: a field that skipped equal values would stay
    // at 1, and the second wait would fail.
    for (int i = 0; i < 2; ++i) {
        QMenu menu;
        c.addTextMenuEntries(menu, sel);
        // runs 200 ms later, unless the menu and its entry are gone by then
        findAction(menu, copyText)->trigger();
        ASSERT_TRUE(processUntil([&]() { return fired == i + 1; })) << i;
        EXPECT_EQ(got, sel) << i;
    }
    EXPECT_EQ(c.selectionText.get(), sel);
}

TEST(ContainerPreviews, TheTextPreviewMenuCarriesTheEntries)
{
    troskar::XContainerPreviews c;
    c.addStandardPreviews();
    auto* text = dynamic_cast<orv::PreviewAscii*>(c.previewByExtension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);
    // The entry gets into this menu through addStandardPreviews() alone; the test adds none
    // itself. The menu belongs to the caller, hence the delete.
    QMenu* menu = text->createContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(findAction(*menu, QStringLiteral("Copy \u2192 Content Search")), nullptr);
    delete menu;
}

TEST(ContainerPreviews, SettingsLiveInOneChildPerPreviewType)
{
    troskar::XContainerPreviews c;
    c.addStandardPreviews();
    orv::XNode node;
    node.setType(QStringLiteral("ContainerPreviews"));
    // Gives the five types one child each. PreviewDir has one too, although previewDirectory() was
    // not called here.
    c.from_node(&node);
    for (const char* type : {"PreviewHex", "PreviewXml", "PreviewAscii", "PreviewImage", "PreviewDir"})
        EXPECT_EQ(node.children_by_Type(QString::fromLatin1(type)).size(), 1u) << type;
    // Takes no argument, so the container has to remember the node it got in from_node().
    c.to_node();
    c.from_node(&node); // found again, not made twice
    EXPECT_EQ(node.size(), 5u);
}

TEST(ContainerPreviews, PreviewListenerReachesEveryPreview)
{
    troskar::XContainerPreviews c;
    c.addStandardPreviews();
    std::vector<const orv::Preview*> seen;
    c.set_preview_listener([&](const orv::Preview* p) { seen.push_back(p); });
    // The double clicks are fired by hand, once per preview. Four calls therefore mean that the
    // one listener is attached to every preview, and not twice to any.
    for (orv::Preview* p : c.allPreviews())
        p->listenerDoubleClick.fire(p);
    EXPECT_EQ(seen.size(), 4u);
}
