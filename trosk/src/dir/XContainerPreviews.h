#ifndef TROSKAR_XCONTAINERPREVIEWS_H
#define TROSKAR_XCONTAINERPREVIEWS_H

#include <orv/lumex/XPanelStacked.h>
#include <orv/lumex/XProp.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QMenu;

namespace orv {
class Preview;
class XNode;
} // namespace orv

namespace troskar {

class AbstractPreviewDir;

// A stacked panel holding one instance of each file preview, showing one at a time. It keeps a
// registry from file extensions to previews (the first registered preview of an extension wins)
// and makes the directory preview on first use.
// Ownership: the previews it makes itself (the standard ones and the directory preview) are
// deleted with the container; previews handed to addPreview stay their caller's.
class XContainerPreviews : public orv::XPanelStacked
{
public:
    XContainerPreviews();
    ~XContainerPreviews() override;

    // written by the text preview's "Copy → Content Search"; contexts of previews listen to it
    orv::XProp<QString> selectionText;

    // registers the preview under each of its extensions; initialise runs its ini, addWidget adds
    // its widget to the stack
    void addPreview(orv::Preview* p, bool initialise, bool addWidget);
    // hex (also the default preview), XML, text and image previews, once per container
    virtual void addStandardPreviews();
    // replaces every registered preview's double-click listeners by f
    virtual void set_preview_listener(std::function<void(const orv::Preview*)> f);
    // the directory preview, made on the first call
    virtual AbstractPreviewDir* previewDirectory();
    // the directory preview when it was made, else null
    AbstractPreviewDir* previewDirectoryMade() const { return prevDir; }
    // each preview's settings in a child node named after its type
    virtual void from_node(orv::XNode* node);
    virtual void to_node();

    // the first preview registered for the extension (lower-cased); null for none or ""
    orv::Preview* previewByExtension(const QString& ext) const;
    orv::Preview* previewByWidget(QWidget* w) const;
    orv::Preview* defaultPreview() const { return prevDefault; }
    // each registered preview once, by identity (the directory preview is not among them)
    std::set<orv::Preview*> allPreviews() const;
    // cancels the loading of the preview shown
    void cancel_loading();

    // the text preview's extra context-menu entries for a selection
    void addTextMenuEntries(QMenu& menu, const QString& selected);
    // a selection of 1 to 88 characters may be copied into the content search
    static bool isCopyableSelection(const QString& selected);
    // ":/tro/image/[dark/]tro-<language>.svg"
    static QString hexDefaultImage();

protected:
    // the directory preview; made by previewDirectory and deleted with the container
    AbstractPreviewDir* prevDir = nullptr;

private:
    std::multimap<QString, orv::Preview*> registry;
    orv::Preview* prevDefault = nullptr;
    std::vector<std::unique_ptr<orv::Preview>> owned;
};

} // namespace troskar

#endif
