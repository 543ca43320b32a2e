#ifndef TROSKAR_STATS_H
#define TROSKAR_STATS_H

#include <orv/lumex/Preview.h>

namespace troskar {

class private_Stats;

// The text-statistics preview: opening a file shows the report head; the button counts characters
// or words on a worker and shows the HTML report.
class Stats : public orv::Preview
{
public:
    Stats();
    ~Stats() override;

    QWidget* widget_preview() override;
    unsigned int get_category() const override { return CATEGORY_USER_DEFINED; }
    void ini() override;
    bool open_file(const QFileInfo& info) override;
    QFileInfo file_info() const override { return QFileInfo(); }
    QString type() const override { return QStringLiteral("Stats"); }
    QString name() const override { return QStringLiteral("Stats"); }
    QString author() const override { return QStringLiteral("wyd"); }
    QString toString() const override { return QString(); }

    private_Stats* d() const { return p; }

private:
    private_Stats* p;
};

} // namespace troskar

#endif
