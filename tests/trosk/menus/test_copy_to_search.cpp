// The text preview's "Copy → Content Search" fills the content field of the main window.
#include "MenuWindow.h"

#include "dir/XContainerPreviews.h"

#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XPanel.h>

using orvtest::processUntil;
using troskar::WinTroskar;

TEST_F(MenuWindow, CopyToContentSearchFillsTheFieldAndShowsItsRow)
{
    WinTroskar* w = openWindow();
    w->filterFlags.set_flags(WinTroskar::FLAG_PATTERN, true);
    ASSERT_FALSE(w->panelContent->isVisible());
    auto copy = [w](const QString& selected) {
        QMenu menu(w); // the delayed action belongs to the menu's parent, as in the preview
        w->containerPreview->addTextMenuEntries(menu, selected);
        for (QAction* a : menu.actions()) {
            if (a->text() == QStringLiteral("Copy \u2192 Content Search"))
                a->trigger();
        }
    };
    copy(QStringLiteral("disk full"));
    EXPECT_TRUE(processUntil([w]() { return w->comboContent->currentText() == QLatin1String("disk full"); }, 5000));
    EXPECT_TRUE(w->filterFlags.isFlag(WinTroskar::FLAG_CONTENT));
    EXPECT_TRUE(w->filterFlags.isFlag(WinTroskar::FLAG_PATTERN)) << "the other rows stay";
    EXPECT_TRUE(w->panelContent->isVisible());

    // the same selection again, after the field was edited
    w->comboContent->setEditText(QStringLiteral("other"));
    copy(QStringLiteral("disk full"));
    EXPECT_TRUE(processUntil([w]() { return w->comboContent->currentText() == QLatin1String("disk full"); }, 5000));
}
