#ifndef TROSKAR_PREVIEWXYZ_H
#define TROSKAR_PREVIEWXYZ_H

#include <orv/lumex/Preview.h>

#include <QFileInfo>
#include <QString>

namespace orv {
class XLabel;
class XPanel;
} // namespace orv

namespace testLumex {
namespace diaSelImageExtendedPlugin_Test {

// An example preview plug-in: a panel of its own for files with the extension "xyz" that shows the
// file's name and size.
class PreviewXYZ : public orv::Preview
{
public:
    PreviewXYZ();
    ~PreviewXYZ() override;

    // null before ini()
    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_USER_DEFINED | CATEGORY_HEX; }
    void ini() override;
    // may be called from any thread; the label changes in the GUI thread
    bool open_file(const QFileInfo& info) override;
    QFileInfo file_info() const override { return QFileInfo(path); }
    QString type() const override { return QStringLiteral("PreviewXYZ"); }
    QString name() const override { return QStringLiteral("xyzViewer"); }
    QString author() const override;
    QString toString() const override;

    orv::XLabel* label() const { return labelText; }

private:
    QString path;
    orv::XPanel* panel = nullptr;
    orv::XLabel* labelText = nullptr;
};

} // namespace diaSelImageExtendedPlugin_Test
} // namespace testLumex

#endif
