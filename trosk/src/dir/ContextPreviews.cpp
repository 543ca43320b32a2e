/*
 * Chooses the preview that shows a file or folder in an XContainerPreviews and lets callers step
 * through the others that suit it. ini binds a widget and a container and has to run before a file
 * can be shown. select_file picks a preview, opens the file and fills arCycle with the fitting
 * previews; shown_file fills it for a file that is already on screen. cycle_previews and
 * set_preview then reopen fileCurrent with another entry of arCycle. The hooks and the last chosen
 * preview are static, so all contexts share them.
 */
#include "dir/ContextPreviews.h"

#include "dir/AbstractPreviewDir.h"
#include "dir/XContainerPreviews.h"

#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/QtTextForms.h>
#include <orv/XMimeType.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/XTools.h>

#include <QWidget>

#include <algorithm>

namespace troskar {

namespace {

// the text files for which the XML preview is not offered
const char* const kTextExtensions[] = {"txt", "c",     "cc",   "cs",     "hxx", "h",   "cpp",        "hpp", "css",
                                       "qml", "cmake", "md",   "cfg",    "ini", "bat", "cmd",        "sh",  "ses",
                                       "mes", "sln",   "java", "kt",     "py",  "pro", "properties", "stl", "bdf",
                                       "nas", "pc",    "md",   "gradle", "js",  "bas", "vb",         "def"};

// the last preview a context chose; its widget tells whether it still exists
struct CurrentPreview
{
    orv::Preview* preview = nullptr;
    QPointer<QWidget> widget;
};

// One record for the whole process, not one per context: select_file in one context closes the
// preview that another chose last.
CurrentPreview& current()
{
    static CurrentPreview c;
    return c;
}

// Empty until it is set, as are the two hooks below, so callers test a hook before the call.
ContextPreviews::StatusBarHook& statusBarHook()
{
    static ContextPreviews::StatusBarHook hook;
    return hook;
}

ContextPreviews::SearchContentHook& searchContentHook()
{
    static ContextPreviews::SearchContentHook hook;
    return hook;
}

ContextPreviews::LookHook& lookHook()
{
    static ContextPreviews::LookHook hook;
    return hook;
}

bool isFolder(const QFileInfo& fi)
{
    return fi.isDir();
}

} // namespace

ContextPreviews::ContextPreviews()
{
    for (const char* e : kTextExtensions)
        textExtensions.insert(QString::fromLatin1(e));
}

ContextPreviews::~ContextPreviews()
{
    // The listener captures this and would be called on a dead object if it stayed registered. The
    // container may be gone first, and id 0 means that nothing was registered.
    if (containerPreviews && selectionListenerId != 0)
        containerPreviews->selectionText.listenerChanged.remove(selectionListenerId);
}

void ContextPreviews::setLookHook(LookHook hook)
{
    lookHook() = std::move(hook);
}

ContextPreviews::Look ContextPreviews::look()
{
    const LookHook& hook = lookHook();
    return hook ? hook() : Look();
}

void ContextPreviews::setStatusBarHook(StatusBarHook hook)
{
    statusBarHook() = std::move(hook);
}

void ContextPreviews::setSearchContentHook(SearchContentHook hook)
{
    searchContentHook() = std::move(hook);
}

XContainerPreviews* ContextPreviews::container() const
{
    return containerPreviews.data();
}

void ContextPreviews::ini(QWidget* w, XContainerPreviews* c)
{
    if (c == nullptr)
        ORV_FATAL_NULL(QStringLiteral("c == NULL"));
    if (w == nullptr)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    // On a second ini the listener leaves the old container before the pointer changes; otherwise
    // selections there would keep calling the hook, and the id needed to remove it would be lost.
    if (containerPreviews && selectionListenerId != 0)
        containerPreviews->selectionText.listenerChanged.remove(selectionListenerId);
    widget = w;
    containerPreviews = c;
    selectionListenerId = c->selectionText.listenerChanged.add([this](const QString& text) {
        orv::logDebug("ContextPreviews::ini, context menu, SEL CHANGED :'$'", text);
        if (!widget)
            return;
        if (const SearchContentHook& hook = searchContentHook())
            hook(widget->window(), text);
    });
}

bool ContextPreviews::isWidget(const QWidget* w) const
{
    return w != nullptr && w == widget.data();
}

orv::Preview* ContextPreviews::currentPreview()
{
    CurrentPreview& c = current();
    // The widget pointer turns null when Qt deletes the widget; the bare preview pointer may
    // dangle from then on and is not handed out.
    if (c.preview == nullptr || !c.widget) {
        orv::logDebug("ContextPreviews::currentPreview - NULLPTR");
        return nullptr;
    }
    return c.preview;
}

orv::Preview* ContextPreviews::dadi_ascii_preview(XContainerPreviews* c)
{
    if (c == nullptr)
        return nullptr;
    for (orv::Preview* p : c->allPreviews()) {
        if (dynamic_cast<orv::PreviewAscii*>(p) != nullptr)
            return p;
    }
    return nullptr;
}

// Called ahead of opening a file. It asks the look hook afresh each time, so changed settings need
// no notification of their own.
void ContextPreviews::prepare(orv::Preview* p) const
{
    if (containerPreviews)
        containerPreviews->cancel_loading();
    const Look settings = look();
    p->set_font(orv::XTools::getMonoFont(settings.fontSize));
    if (auto* text = dynamic_cast<orv::PreviewAscii*>(p)) {
        text->set_ruler(settings.ruler);
        text->set_auto_wrap(settings.autoWrap);
        text->set_line_info_pos(static_cast<orv::PreviewAscii::LINE_INFO_POS>(settings.lineInfoPos));
    }
}

// Appends to arCycle, in the container's order, the previews that suit the file; the caller clears
// the list first and makes sure that there is a container. Without an extension only hex and text
// previews stay, for an image only image previews and the default. Otherwise image previews drop
// out, and XML ones too if the extension is a known text one: a.cpp is not offered XML, a.xml is.
void ContextPreviews::buildCycleList(const QFileInfo& fi, const QString& ext)
{
    const bool image = orv::XMimeType::fromFile(fi).isQtImage();
    const bool textExtension = textExtensions.count(ext) != 0;
    orv::Preview* fallback = containerPreviews->defaultPreview();
    for (orv::Preview* p : containerPreviews->allPreviews()) {
        bool keep;
        if (ext.isEmpty())
            keep = dynamic_cast<orv::PreviewHex*>(p) != nullptr || dynamic_cast<orv::PreviewAscii*>(p) != nullptr;
        else if (image)
            keep = p->is_image() || p == fallback;
        else
            keep = !p->is_image() && !(p->is_xml() && textExtension);
        if (keep)
            arCycle.push_back(p);
    }
}

void ContextPreviews::select_file(const QFileInfo& fi)
{
    if (orv::XTools::is_modifier_control()) {
        orv::logDebug("ContextPreviews::select_file, fi '$'", orv::qt::toString(fi));
        if (widget)
            orv::XTools::drop_file(widget, fi);
        orv::XTools::set_modifier(0);
        return;
    }
    arCycle.clear();
    fileCurrent = fi;
    if (widget) {
        if (const StatusBarHook& hook = statusBarHook())
            hook(widget, fi);
    }
    orv::logDebug("ContextPreviews::select_file '$'", fi.absoluteFilePath());
    if (!containerPreviews) {
        orv::logError("ContextPreviews::select_file, no container");
        return;
    }

    orv::Preview* dirPreview = nullptr;
    if (isFolder(fi)) {
        dirPreview = containerPreviews->previewDirectory();
        // Leaves before close_preview, so the last preview stays open when the container cannot
        // show folders.
        if (dirPreview == nullptr)
            return;
    }
    if (orv::Preview* before = currentPreview())
        before->close_preview();

    orv::Preview* chosen = dirPreview;
    if (chosen == nullptr) {
        const QString ext = orv::getFileExtension(fi.fileName(), true);
        chosen = containerPreviews->previewByExtension(ext);
        if (chosen == nullptr) {
            chosen = containerPreviews->defaultPreview();
            if (chosen == nullptr) {
                orv::logError("ContextPreviews::select_file, the container has no previews");
                return;
            }
            if (auto* hex = dynamic_cast<orv::PreviewHex*>(chosen))
                hex->set_font_size(look().fontSizeHex);
            // A text file whose extension has no preview goes to the text preview if the container
            // has one, else it stays with the default.
            if (orv::is_text_file(fi)) {
                orv::logDebug("ContextPreviews::select_file - IS TEXT FILE !");
                if (orv::Preview* text = dadi_ascii_preview(containerPreviews))
                    chosen = text;
            }
        }
        buildCycleList(fi, ext);
        orv::logDebug("ContextPreviews::select_file, preview '$'", chosen->name());
        // Cycling starts from the chosen preview: if it is at index 1 of three, the next
        // cycle_previews tries index 2.
        const auto it = std::find(arCycle.begin(), arCycle.end(), chosen);
        if (it != arCycle.end())
            indexCycle = static_cast<int>(it - arCycle.begin());
    }

    prepare(chosen);
    // Shift asks for plain text where a hex or XML preview would open; without a text preview the
    // choice stands.
    if (orv::XTools::is_modifier_shift() && (chosen->is_hex() || chosen->is_xml())) {
        if (orv::Preview* text = dadi_ascii_preview(containerPreviews))
            chosen = text;
    }
    chosen->open_file(fi);
    current().preview = chosen;
    current().widget = chosen->widget_preview();
    containerPreviews->setCurrentWidget(chosen->widget_preview());
    chosen->post_first_time_visibilty_action();
}

// Takes over a file that is already shown: nothing is loaded here, only the list and the position
// are set, so that cycling can go on from that preview. For a folder, a null preview or a lost
// container the index stays -1, which cycle_previews takes as nothing to do.
void ContextPreviews::shown_file(const QFileInfo& fi, orv::Preview* shown)
{
    arCycle.clear();
    indexCycle = -1;
    fileCurrent = fi;
    if (!containerPreviews || shown == nullptr || isFolder(fi))
        return;
    buildCycleList(fi, orv::getFileExtension(fi.fileName(), true));
    auto it = std::find(arCycle.begin(), arCycle.end(), shown);
    // The shown preview may not meet the rules of buildCycleList; put at the front it gets index
    // 0, and the next step goes to the first regular entry.
    if (it == arCycle.end())
        it = arCycle.insert(arCycle.begin(), shown);
    indexCycle = static_cast<int>(it - arCycle.begin());
    current().preview = shown;
    current().widget = shown->widget_preview();
}

// Callers have checked the container. The visible widget changes only after an open that did not
// fail, so a failed try leaves the former one in place.
bool ContextPreviews::openInCycle(orv::Preview* p)
{
    prepare(p);
    // a file read in the background is shown by this preview when it is ready
    if (p->open_file_result(fileCurrent) == orv::Preview::OpenResult::Failed)
        return false;
    containerPreviews->setCurrentWidget(p->widget_preview());
    return true;
}

void ContextPreviews::cycle_previews()
{
    const QString name = getName();
    // each preview of the list is tried once: a file none of them opens ends the round
    for (size_t attempt = 0;; ++attempt) {
        if (isFolder(fileCurrent)) {
            orv::logDebug("ContextPreviews@$::cycle_previews, [$]", name, fileCurrent.absoluteFilePath());
            return;
        }
        if (!fileCurrent.exists()) {
            orv::logError("ContextPreviews@$::cycle_previews, <<<$>>> 404", name, fileCurrent.absoluteFilePath());
            return;
        }
        if (indexCycle == -1 || arCycle.empty() || !containerPreviews || attempt >= arCycle.size())
            return;
        // Wraps at the end and moves on even if opening fails. With three previews and index 1, a
        // round without success tries 2, 0 and 1 and ends where it began.
        indexCycle = indexCycle + 1 >= static_cast<int>(arCycle.size()) ? 0 : indexCycle + 1;
        orv::Preview* p = arCycle[static_cast<size_t>(indexCycle)];
        orv::logDebug("ContextPreviews@$::cycle_previews, <<<$>>>", name, fileCurrent.absoluteFilePath());
        orv::logDebug("ContextPreviews@$::cycle_previews, preview '$'", name, p->type());
        if (openInCycle(p))
            return;
        orv::logDebug("ContextPreviews::cycle_previews - PROBLEMS LOADING file");
    }
}

void ContextPreviews::set_preview(const QString& type)
{
    orv::logDebug("ContextPreviews::set_preview, name '$'", type);
    const QString name = getName();
    if (isFolder(fileCurrent)) {
        orv::logDebug("ContextPreviews@$::set_preview, [$]", name, fileCurrent.absoluteFilePath());
        return;
    }
    if (!fileCurrent.exists()) {
        orv::logError("ContextPreviews@$::set_preview, <<<$>>> 404", name, fileCurrent.absoluteFilePath());
        return;
    }
    // The choice is limited to the list built for the current file; a type that is not in it is
    // ignored.
    const auto it =
        std::find_if(arCycle.begin(), arCycle.end(), [&type](orv::Preview* p) { return p->type() == type; });
    if (it == arCycle.end() || !containerPreviews)
        return;
    orv::Preview* p = *it;
    orv::logDebug("ContextPreviews@$::set_preview, <<<$>>>", name, fileCurrent.absoluteFilePath());
    orv::logDebug("ContextPreviews@$::set_preview, preview '$'", name, p->type());
    if (openInCycle(p))
        return;
    orv::logDebug("ContextPreviews::set_preview - PROBLEMS LOADING file");
    // The wanted preview could not open the file, so the list is tried in turn until one can.
    cycle_previews();
}

} // namespace troskar
