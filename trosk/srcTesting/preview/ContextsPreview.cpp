// Run contexts that show one preview alone in a test window:
//   ORVTESTING=1 troskar preview.ascii --file PATH
//   ORVTESTING=1 troskar preview.dir   --dir PATH --hiddenFiles (true|false)
//   ORVTESTING=1 troskar preview.hex   --file PATH --flagMemory (true|false)
//   ORVTESTING=1 troskar preview.stats --file PATH

#include "ContextSupport.h"

#include "dir/PreviewDir.h"
#include "gui/stats/Stats.h"

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/XMemFile.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/filePreview/hexViewer/LineComponent.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XCheckBox.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XTestWindow.h>
#include <orv/lumex/XTools.h>

#include <QFileInfo>
#include <QFontMetrics>

namespace testTroskar {

namespace {


// Blocks in the kernel's event loop and passes on its result. The callers keep the preview and the
// window as locals, so both stay alive until the loop has ended.
int showAndRun(orv::KernelGUI& kernel, orv::XTestWindow& win)
{
    win.setBounds(50, 50, 600, 400);
    win.show();
    return kernel.execute();
}

// Logs the path and yields the exit code, so that a context can leave with a single return. The
// directory context uses it as well.
int missing(const QString& path)
{
    orv::logError("file '$' does not exist", path);
    return RESULT_MISSING_FILE;
}

// The hex lines keep their horizontal scroll bar hidden: in a narrow window the largest font
// (16 down to 8) whose whole line (offset, hex and text columns) fits the view is taken.
void fitHexFont(orv::PreviewHex& preview)
{
    // No line view means there is no width to measure against, so the font stays as it is.
    const QWidget* view = preview.line_view();
    if (!view)
        return;
    // Adds up to 77 characters. In a monospaced font each letter has the same width, so a row of W
    // measures any line of that length.
    const QString line = QString(9 + 2 + 48 + 1 + 16 + 1, QLatin1Char('W'));
    int size = preview.font_size();
    // Starts at the current size and only shrinks. In a view 600 pixels wide, a font with 10
    // pixels per character needs 770 and is too wide; the loop goes on until a character takes 7
    // pixels (539) or the size is 8, which is kept even if the line still does not fit.
    while (size > 8 && QFontMetrics(orv::XTools::getMonoFont(size)).horizontalAdvance(line) > view->width())
        --size;
    // Leaves the preview alone when the current size already fits.
    if (size != preview.font_size())
        preview.set_font_size(size);
}

int test_previewAscii(orv::KernelGUI& kernel)
{
    // The options are checked before any is read, and the path before any widget is built, so a
    // wrong call ends with an exit code and no window.
    if (!checkOptions(kernel, QStringLiteral("file"), QString(), QStringLiteral("--file /tmp/bla.txt")))
        return RESULT_USAGE;
    const QString path = optionText(kernel, QStringLiteral("file"));
    if (!orv::fileExists(path))
        return missing(path);
    // the preview outlives the window, which deletes the preview's widget
    orv::PreviewAscii preview;
    orv::XTestWindow win(kernel);
    orv::XMainPanel* content = win.createContentPanel(true);
    // ini() has to come before widget_preview(): a preview such as PreviewXYZ has no widget until
    // then, and null would be added to the panel.
    preview.ini();
    preview.open_file(QFileInfo(path));
    content->add(preview.widget_preview(), true);
    orv::XPanel* row = content->createPanelHorizontal(false);
    row->createCheckBox(QStringLiteral("Ruler"), false, QString())->listenerChecked +=
        [&preview](bool on) { preview.set_ruler(on); };
    row->createSpacer();
    row->createButton(QStringLiteral("&end"), QString())->listenerClicked += [&win] { win.close(); };
    return showAndRun(kernel, win);
}

// Shows the absolute path, so an entry given relative to the working directory is still
// unambiguous in the field.
void showPath(orv::XLineEdit* field, const QFileInfo& fi)
{
    field->setText(fi.absoluteFilePath());
}

int test_previewDir(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("dir,hiddenFiles"), QString(),
                      QStringLiteral("--dir /tmp --hiddenFiles true")))
        return RESULT_USAGE;
    const QString path = optionText(kernel, QStringLiteral("dir"));
    if (!orv::dirExists(path))
        return missing(path);
    // Declared before the window and therefore destroyed after it, as in the ASCII context. The
    // closing listener below refers to this object.
    troskar::PreviewDir preview;
    orv::XTestWindow win(nullptr, Qt::WindowFlags());
    setTestingStandard(win, kernel);
    orv::XMainPanel* content = win.createContentPanel(true);
    preview.ini();
    // Hidden files and text extensions are set ahead of open_file(), so they are in place when the
    // directory is opened.
    preview.set_hidden_files(kernel.isBool(QStringLiteral("hiddenFiles")));
    preview.set_text_file_extensions(orv::PreviewAscii::get_text_file_extensions());
    content->add(preview.widget_preview(), true);

    orv::XPanel* events = content->createPanelVertical(false);
    events->setSpacing(0)->setMargins(0, 0, 0, 0);
    events->setBackground(Qt::lightGray);
    events->setSunken();
    events->createLabel(QStringLiteral("Events:"), false);
    // Gives each event a row of its own with a label and a line edit, and returns the edit for the
    // listeners to fill.
    auto eventField = [events](const QString& label) {
        orv::XPanel* line = events->createPanelHorizontal(false);
        line->setMargins(0, 0, 0, 0);
        return line->createLabelLineEdit(label, 100, QString(), false);
    };
    orv::XLineEdit* hover = eventField(QStringLiteral("hoover"));
    orv::XLineEdit* select = eventField(QStringLiteral("select"));
    orv::XLineEdit* doubleClick = eventField(QStringLiteral("double click"));

    // All listeners are attached before open_file(), so events raised while the directory opens
    // are not lost.
    preview.listenerWillAppear += [](orv::Preview* appeared) {
        if (!appeared)
            ORV_FATAL_NULL(QStringLiteral("preview == NULL"));
        orv::logDebug("preview Appeared:$", appeared->toString());
    };
    preview.listenerHovered += [hover](const QFileInfo& fi) {
        orv::logDebug("testPreviewDir::testPreviewDir - HOOVER");
        showPath(hover, fi);
    };
    preview.listenerSelected += [select](const QFileInfo& fi) {
        orv::logDebug("testPreviewDir::testPreviewDir - SELECT");
        showPath(select, fi);
    };
    preview.listenerDoubleClicked += [doubleClick](const QFileInfo& fi) {
        orv::logDebug("testPreviewDir::testPreviewDir - DOUBLE CLICK");
        showPath(doubleClick, fi);
    };
    preview.open_file(QFileInfo(path));

    addEndRow(win);

    orv::XNode* nWin = win.getNodeWin();
    if (!nWin)
        ORV_FATAL_NULL(QStringLiteral("nWin == NULL"));
    // The preview's state is read from a child of the window's node. It is written back on
    // closing, while the window and the preview both still exist.
    preview.from_node(nWin->getCreateNode(QStringLiteral("PreviewDir"), QString()));
    win.listenerClosing += [&preview] { preview.to_node(); };
    return showAndRun(kernel, win);
}

int test_previewHex(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("file,flagMemory"), QString(),
                      QStringLiteral("--file /tmp/bla.txt --flagMemory TRUE")))
        return RESULT_USAGE;
    const QString path = optionText(kernel, QStringLiteral("file"));
    if (!orv::fileExists(path))
        return missing(path);
    // Comes before the preview so that it is destroyed after it; the memory stays valid for as
    // long as the preview could refer to it.
    orv::XMemFile mem;
    orv::PreviewHex preview;
    orv::XTestWindow win(nullptr, Qt::WindowFlags());
    setTestingStandard(win, kernel);
    orv::XMainPanel* content = win.createContentPanel(true);
    preview.ini();
    // The same file can reach the preview in two ways: loaded into memory first, or opened by
    // path. Everything after this branch is shared.
    if (kernel.isBool(QStringLiteral("flagMemory"))) {
        orv::logTest("load indirectly via XMem");
        mem.loadFromFile(path, 0);
        // On this route an empty file counts as a failed load. The context then returns before the
        // window has been shown.
        if (mem.size() == 0 || !mem.isOK()) {
            orv::logError("cannot load mem '$'", path);
            return orv::ORV_EXIT_GENERAL_FAILURE;
        }
        orv::logTest("mem:$", 1);
        preview.set_mem_file(mem);
    } else {
        orv::logTest("load directly via file");
        preview.open_file(QFileInfo(path));
    }
    content->add(preview.widget_preview(), true);
    addEndRow(win);
    // The fit waits for the first show because the view has its real width only once the window
    // has been laid out.
    win.listenerFirstShown += [&preview](unsigned long long) { fitHexFont(preview); };
    return showAndRun(kernel, win);
}

// Follows the ASCII context step by step, with the statistics preview and the common end row in
// place of the ruler box.
int test_previewStats(orv::KernelGUI& kernel)
{
    if (!checkOptions(kernel, QStringLiteral("file"), QString(), QStringLiteral("--file /tmp/bla.txt")))
        return RESULT_USAGE;
    const QString path = optionText(kernel, QStringLiteral("file"));
    if (!orv::fileExists(path))
        return missing(path);
    troskar::Stats preview;
    orv::XTestWindow win(kernel);
    orv::XMainPanel* content = win.createContentPanel(true);
    preview.ini();
    preview.open_file(QFileInfo(path));
    content->add(preview.widget_preview(), true);
    addEndRow(win);
    return showAndRun(kernel, win);
}

// These constants exist for their constructors, which run during static initialization and tie
// each context name to its function: "preview.hex" on the command line leads to test_previewHex().
// A new context needs an entry here to be reachable by name.
const orv::TestGuiContextAdder addAscii(&test_previewAscii, QStringLiteral("preview.ascii"), QString());
const orv::TestGuiContextAdder addDir(&test_previewDir, QStringLiteral("preview.dir"), QString());
const orv::TestGuiContextAdder addHex(&test_previewHex, QStringLiteral("preview.hex"), QString());
const orv::TestGuiContextAdder addStats(&test_previewStats, QStringLiteral("preview.stats"), QString());

} // namespace

} // namespace testTroskar
