// Text statistics, preview, window, file-dialog, thumbnail, directory-preview and help contexts:
// one run each (their error codes are tabled in the contexts2 tests).
#include "ContextCase.h"

namespace {

using ctxtest::ContextCase;

// Without the hook's prefix, as the output is searched for a part of the line. Rows that also
// check the size append it with a leading blank.
const QString SHOWN = QStringLiteral("main window shown");

// Placeholders work in the expected texts too: "title '{folder}'" is compared with the real path
// of the world, and "will read: {file}" with that of alpha.txt. The stat row is the one that must
// finish without a window; the others must show one, and three of them also fix its size at
// 600x400, which the 800 x 600 screen leaves as it is. winLang gets a path that does not exist and
// must still open its window and end with 0. No row sets its own quit time, so the default of 100
// ms from ContextCase applies to them all.
const std::vector<ContextCase> kBrowsingCases = {
    ContextCase(QStringLiteral("stat"), QStringLiteral("stat"),
                {QStringLiteral("--file"), QStringLiteral("{file}"), QStringLiteral("--treat"), QStringLiteral("Word")},
                0)
        .shows({QStringLiteral("will read: {file}"), QStringLiteral(" - sym {'"), QStringLiteral("are unique")})
        .never({SHOWN}),
    ContextCase(QStringLiteral("previewAscii"), QStringLiteral("preview.ascii"),
                {QStringLiteral("--file"), QStringLiteral("{file}")}, 0)
        .shows({SHOWN + QStringLiteral(" 600x400"), QStringLiteral("title 'preview.ascii'")}),
    ContextCase(
        QStringLiteral("previewDir"), QStringLiteral("preview.dir"),
        {QStringLiteral("--dir"), QStringLiteral("{folder}"), QStringLiteral("--hiddenFiles"), QStringLiteral("false")},
        0)
        .shows({SHOWN, QStringLiteral("title 'preview.dir'")}),
    ContextCase(
        QStringLiteral("previewHex"), QStringLiteral("preview.hex"),
        {QStringLiteral("--file"), QStringLiteral("{file}"), QStringLiteral("--flagMemory"), QStringLiteral("true")}, 0)
        .shows({SHOWN, QStringLiteral("load indirectly via XMem"), QStringLiteral("mem:1")}),
    ContextCase(QStringLiteral("previewStats"), QStringLiteral("preview.stats"),
                {QStringLiteral("--file"), QStringLiteral("{file}")}, 0)
        .shows({SHOWN, QStringLiteral("title 'preview.stats'")}),
    ContextCase(QStringLiteral("winLang"), QStringLiteral("winLang"),
                {QStringLiteral("--file"), QStringLiteral("{missing}")}, 0)
        .shows({SHOWN, QStringLiteral("needed ")}),
    ContextCase(QStringLiteral("winProperties"), QStringLiteral("winProperties"),
                {QStringLiteral("--file"), QStringLiteral("{file}")}, 0)
        .shows({SHOWN, QStringLiteral("needed ")}),
    ContextCase(QStringLiteral("pluginDialogs"), QStringLiteral("dialogs.selectFile.pluginTest"), {}, 0)
        .shows({SHOWN + QStringLiteral(" 600x400"), QStringLiteral("title 'dialogs.selectFile.pluginTest'")}),
    ContextCase(QStringLiteral("fileDialogs"), QStringLiteral("dia.selFile"), {}, 0)
        .shows({SHOWN + QStringLiteral(" 600x400"), QStringLiteral("title 'dia.selFile'")}),
    ContextCase(QStringLiteral("thumbs"), QStringLiteral("testThumbs"),
                {QStringLiteral("--open"), QStringLiteral("{folder}")}, 0)
        .shows({SHOWN, QStringLiteral("title '{folder}'"), QStringLiteral("win appeared!")}),
    ContextCase(QStringLiteral("dirPreviewSimple"), QStringLiteral("misc.dir_preview_simple"),
                {QStringLiteral("--select"), QStringLiteral("{file}")}, 0)
        .shows({SHOWN, QStringLiteral("win appeared within")}),
    ContextCase(QStringLiteral("help"), QStringLiteral("misc.showShelp"), {}, 0).shows({SHOWN}),
};

} // namespace

// This may stand outside the unnamed namespace, since the table is still visible in the rest of
// the file and the macro names its helpers with the full ::ctxtest:: path.
CASE_TABLE(Browsing, kBrowsingCases);
