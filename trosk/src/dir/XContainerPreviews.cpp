/*
 * Keeps several file previews in one stacked panel and finds the one that belongs to a file
 * extension or a widget. Previews enter through addPreview, which files them in a registry with
 * one entry per extension; the lookups, the settings calls, the double-click listener and the
 * cancelling all walk that registry. The directory preview stays outside it, so code that has to
 * reach every preview must handle it separately, as from_node and to_node do. The registry holds
 * plain pointers, so a preview must outlive its entries.
 */
#include "dir/XContainerPreviews.h"

#include "dir/WebSearchMenu.h"

#include "dir/AbstractPreviewDir.h"
#include "dir/PreviewDir.h"

#include <orv/ConsoleFilterQt.h>
#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/XNode.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/PreviewHex.h>
#include <orv/lumex/PreviewImage.h>
#include <orv/lumex/PreviewXml.h>
#include <orv/lumex/XAction.h>
#include <orv/lumex/XMenu.h>
#include <orv/lumex/XTools.h>
#include <orv/lumex/inline/XPanel_inline.h>

#include <QMenu>
#include <QPointer>

namespace troskar {

namespace {

constexpr int MAX_COPY_SELECTION = 88;

} // namespace

XContainerPreviews::XContainerPreviews() : orv::XPanelStacked(false)
{
    setName(QStringLiteral("ContainerPreviews"));
}

// The registry goes first because its pointers would dangle once the previews are deleted. All of
// this happens before the base class is destroyed, so the stack still exists while the widgets
// leave it.
XContainerPreviews::~XContainerPreviews()
{
    // the previews delete their own widgets, which leave the stack on the way
    registry.clear();
    delete prevDir;
    prevDir = nullptr;
    owned.clear();
}

// The debug flag is set before ini runs, and the widget is asked for after it. A preview with
// several extensions gets as many entries, so a walk over the registry meets it more than once.
void XContainerPreviews::addPreview(orv::Preview* p, bool initialise, bool addWidget)
{
    if (!p)
        ORV_FATAL_NULL(QStringLiteral("preview == NULL"));
    p->set_debug(orv::XTools::isDebug());
    for (const QString& ext : p->get_file_extensions())
        registry.emplace(ext, p); // after the entries of the same extension
    if (initialise) {
        p->ini();
        if (auto* hex = dynamic_cast<orv::PreviewHex*>(p))
            hex->set_svg_default_image(hexDefaultImage());
    }
    if (addWidget)
        add(p->widget_preview(), true);
}

// The placeholder in the resource path is filled with the current language: "en" in the light
// style gives ":/tro/image/tro-en.svg".
QString XContainerPreviews::hexDefaultImage()
{
    QString path = orv::XTools::isOrvStyleDark() ? QStringLiteral(":/tro/image/dark/tro-$.svg")
                                                 : QStringLiteral(":/tro/image/tro-$.svg");
    return path.replace(QLatin1Char('$'), orv::XTools::lang);
}

void XContainerPreviews::addStandardPreviews()
{
    // The default preview doubles as the mark that the standard set exists; a second set would
    // register every extension again.
    if (prevDefault) {
        orv::logError("XContainerPreviews::addStandardPreviews, already called");
        return;
    }
    orv::ConsoleFilterQt::installDefault();

    auto* hex = new orv::PreviewHex();
    auto* xml = new orv::PreviewXml();
    auto* ascii = new orv::PreviewAscii();
    auto* image = new orv::PreviewImage();
    // Ownership is taken before any of them is set up, so if addPreview fails halfway the
    // container still deletes all four.
    for (orv::Preview* p : {static_cast<orv::Preview*>(hex), static_cast<orv::Preview*>(xml),
                            static_cast<orv::Preview*>(ascii), static_cast<orv::Preview*>(image)})
        owned.emplace_back(p);
    prevDefault = hex;
    // The order of these calls decides who wins a shared extension: hex comes before XML, then
    // text, then image.
    addPreview(hex, true, true);
    addPreview(xml, true, true);
    addPreview(ascii, true, true);
    addPreview(image, true, true);

    // The text preview keeps this function, so it holds a guarded pointer and does nothing once
    // the container is gone.
    QPointer<XContainerPreviews> self(this);
    ascii->add_extra_context_menu([self](QMenu& menu, const QString& selected) {
        if (self)
            self->addTextMenuEntries(menu, selected);
    });
}

// The length is counted in UTF-16 units, so a character outside the basic plane counts as two: 44
// of those just fit, 45 do not.
bool XContainerPreviews::isCopyableSelection(const QString& selected)
{
    return !selected.isEmpty() && selected.size() <= MAX_COPY_SELECTION;
}

// The web search submenu is added for any selection, even an empty one; only the copy entry
// depends on the length check.
void XContainerPreviews::addTextMenuEntries(QMenu& menu, const QString& selected)
{
    const bool copyable = isCopyableSelection(selected);
    if (!copyable)
        orv::logDebug("PanPreviewAsc::ini - no selection");
    menu.addSeparator();
    add_web_search_menu(menu, orv::xt(QStringLiteral("Web Search")), selected);
    menu.addSeparator();
    orv::XAction* copy = orv::XMenu::createAction(&menu, orv::xt(QStringLiteral("Copy \u2192 Content Search")), false,
                                                  false, copyable, 200);
    // The entry keeps its own copy of the selected text, so it hands on what was selected when the
    // menu was built.
    QPointer<XContainerPreviews> self(this);
    copy->listener.set([self, selected]() {
        if (!self)
            return;
        orv::logDebug("XContainerPreviews::addStandardPreviews, copy to search:'$'", selected);
        // the same text again is handed on as well: the field may have changed since
        if (self->selectionText.get() == selected)
            self->selectionText.listenerChanged.fire(selected);
        else
            self->selectionText = selected;
    });
}

void XContainerPreviews::set_preview_listener(std::function<void(const orv::Preview*)> f)
{
    for (auto& entry : registry)
        entry.second->listenerDoubleClick.set(f);
}

AbstractPreviewDir* XContainerPreviews::previewDirectory()
{
    if (!prevDir) {
        auto* dir = new PreviewDir();
        // Stored before ini, so a nested call during ini returns this object instead of making a
        // second one.
        prevDir = dir;
        dir->ini();
        add(dir->widget_preview(), true);
    }
    return prevDir;
}

// Previews with several extensions are visited repeatedly, each time with the child node of the
// same type name. The call also creates the directory preview if it was not there yet.
void XContainerPreviews::from_node(orv::XNode* node)
{
    if (!node) {
        orv::logError("XContainerPreviews::from_node, node == nullptr");
        return;
    }
    for (auto& entry : registry)
        entry.second->from_node(node->getCreateNode(entry.second->type(), QString(), nullptr));
    AbstractPreviewDir* dir = previewDirectory();
    // previewDirectory is virtual, so an override could return null even though the version here
    // does not.
    if (!dir)
        ORV_FATAL_NULL(QStringLiteral("prevDir == NULL"));
    dir->from_node(node->getCreateNode(dir->type(), QString(), nullptr));
}

void XContainerPreviews::to_node()
{
    for (auto& entry : registry)
        entry.second->to_node();
    AbstractPreviewDir* dir = previewDirectory();
    if (!dir)
        ORV_FATAL_NULL(QStringLiteral("previewDirectory() == NULL"));
    dir->to_node();
}

orv::Preview* XContainerPreviews::previewByExtension(const QString& ext) const
{
    if (ext.isEmpty())
        return nullptr;
    // lower_bound gives the first of several equal keys, which is the earliest registered; find
    // could return any of them. Only the argument is lower-cased, so previews must register their
    // extensions in lower case to be found.
    const auto it = registry.lower_bound(ext.toLower());
    return it == registry.end() || it->first != ext.toLower() ? nullptr : it->second;
}

// Compares the widget itself, so a child widget inside a preview gives null, and so does the
// directory preview's widget.
orv::Preview* XContainerPreviews::previewByWidget(QWidget* w) const
{
    if (!w) {
        orv::logError("XContainerFilePreviews::previewByWidget, widget == nullptr");
        return nullptr;
    }
    for (const auto& entry : registry) {
        if (entry.second->widget_preview() == w)
            return entry.second;
    }
    return nullptr;
}

std::set<orv::Preview*> XContainerPreviews::allPreviews() const
{
    std::set<orv::Preview*> out;
    for (const auto& entry : registry)
        out.insert(entry.second);
    return out;
}

void XContainerPreviews::cancel_loading()
{
    QWidget* shown = currentWidget();
    if (!shown) {
        orv::logError("XContainerFilePreviews::previewByWidget, widget == nullptr");
        return;
    }
    // Stops at the first match, so a preview with several extensions is cancelled once. With the
    // directory preview on top nothing matches and nothing is cancelled.
    for (const auto& entry : registry) {
        if (entry.second->widget_preview() == shown) {
            entry.second->cancel_loading();
            return;
        }
    }
}

} // namespace troskar
