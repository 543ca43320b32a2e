// "Web Search" in the text preview's own menu: the menu is deleted as it closes, the search still runs.
#include "MenuWindow.h"

#include "dir/XContainerPreviews.h"

#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/viewText/XTextView.h>

#include <QContextMenuEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <vector>

using orvtest::processUntil;
using troskar::WinTroskar;

namespace {

QMessageBox* shownWebSearchFailure(QWidget* w)
{
    for (QMessageBox* box : w->findChildren<QMessageBox*>(QStringLiteral("failureMessage"))) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// the text preview's context menu as a right click opens it: a popup deleted on close
QMenu* openTextPreviewMenu(orv::PreviewAscii& text)
{
    // a right click reaches the view through its viewport
    QWidget* view = text.get_XTextView().viewport();
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    QMenu* menu = nullptr;
    processUntil(
        [&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        },
        5000);
    return menu;
}

} // namespace

TEST_F(MenuWindow, WebSearchFromTheTextPreviewOpensTheBrowserOrShowsWhyNot)
{
    std::vector<QUrl> opened;
    bool works = true;
    orv::XTools::setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return works;
    });
    WinTroskar* w = openWindow();
    const QString file = path(QStringLiteral("f.txt"));
    ASSERT_TRUE(selectAndWait(w, file));
    ASSERT_TRUE(waitForPreviewOf(file));
    auto* text = dynamic_cast<orv::PreviewAscii*>(w->containerPreview->previewByExtension(QStringLiteral("txt")));
    ASSERT_NE(text, nullptr);

    struct Case
    {
        const char* what;
        bool opens;
    };
    for (const Case& c : {Case{"the browser opens", true}, Case{"the browser fails", false}}) {
        works = c.opens;
        opened.clear();
        QPointer<QMenu> menu = openTextPreviewMenu(*text);
        ASSERT_NE(menu, nullptr) << c.what;
        EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose)) << c.what;
        QMenu* web = findSubMenu(*menu, QStringLiteral("Web Search"));
        ASSERT_NE(web, nullptr) << c.what;
        QAction* entry = findEntry(*web, QStringLiteral("DuckDuckGo"));
        ASSERT_NE(entry, nullptr) << c.what;
        // as a click does: the entry runs, the popup closes and goes
        entry->trigger();
        menu->close();
        EXPECT_TRUE(processUntil(
            [&menu] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return menu.isNull();
            },
            5000))
            << c.what;

        ASSERT_TRUE(processUntil([&opened] { return !opened.empty(); }, 5000)) << c.what;
        EXPECT_EQ(opened.size(), 1u) << c.what;
        EXPECT_EQ(opened[0].host(), QStringLiteral("duckduckgo.com")) << c.what;
        if (c.opens) {
            processUntil([] { return false; }, 300);
            EXPECT_EQ(shownWebSearchFailure(w), nullptr) << c.what;
            continue;
        }
        // the failure is told beside the window, which stays usable
        ASSERT_TRUE(processUntil([w] { return shownWebSearchFailure(w) != nullptr; }, 5000)) << c.what;
        QPointer<QMessageBox> box = shownWebSearchFailure(w);
        EXPECT_TRUE(box->text().contains(QStringLiteral("DuckDuckGo"))) << box->text().toStdString();
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        QTimer::singleShot(0, box, &QWidget::close);
        EXPECT_TRUE(processUntil([&box] { return box.isNull() || !box->isVisible(); }, 5000));
    }
    orv::XTools::setUrlOpener({});
}
