#ifndef TROSKAR_PANTHUMB_H
#define TROSKAR_PANTHUMB_H

#include <orv/lumex/XPanelStacked.h>

#include <QFileInfo>
#include <QSize>

namespace orv {
class XElidedLabel;
class XLabel;
class XThumb;
} // namespace orv

namespace troskar {

// One tile of the thumbnail view: the thumbnail with the entry's name below it, under a transparent
// label that takes the mouse.
class PanThumb : public orv::XPanelStackedGlas
{
public:
    PanThumb();
    ~PanThumb() override;

    void set(const QFileInfo& fi, QSize size);
    bool is_directory() const;
    // loads the thumbnail; for a worker, while the tile lives
    void work();

    orv::XThumb* thumb() const { return xthumb; }
    orv::XLabel* glass() const { return glassLabel; }
    orv::XElidedLabel* label() const { return nameLabel; }
    QFileInfo file() const { return fileInfo; }

    QString toString() override { return QStringLiteral("PanThumb"); }

private:
    orv::XPanel* column;
    orv::XThumb* xthumb;
    orv::XLabel* glassLabel;
    orv::XElidedLabel* nameLabel = nullptr;
    QFileInfo fileInfo;
};

} // namespace troskar

#endif
