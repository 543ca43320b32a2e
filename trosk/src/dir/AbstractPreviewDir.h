#ifndef TROSKAR_ABSTRACTPREVIEWDIR_H
#define TROSKAR_ABSTRACTPREVIEWDIR_H

#include <orv/XEventListener.h>
#include <orv/XFileFilter.h>
#include <orv/lumex/Preview.h>

#include <QFileInfo>
#include <QString>

#include <functional>
#include <unordered_set>

namespace troskar {

class ContextPreviews;

// The interface of the previews that show a folder; category "directory".
class AbstractPreviewDir : public orv::Preview
{
public:
    using TextExtensions = std::unordered_set<QString, orv::QHashString>;

    AbstractPreviewDir();
    ~AbstractPreviewDir() override;

    unsigned int get_category() const override { return CATEGORY_DIR; }

    // lower-case extensions (without the dot) that count as text files
    virtual void set_text_file_extensions(const TextExtensions& extensions) = 0;
    virtual void set_hidden_files(bool on);
    virtual bool is_hidden_files() const;
    virtual ContextPreviews* contextPreviews();
    // recursive totals of the folder shown
    virtual void onDeepInfo();

    orv::XEventListener<std::function<void(orv::Preview*)>> listenerWillAppear;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerDoubleClicked;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerHovered;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerSelected;
    orv::XEventListener<std::function<void(const QFileInfo&)>> listenerContextMenu;
};

} // namespace troskar

#endif
