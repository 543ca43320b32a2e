#ifndef ORV_LUMEX_ORVANE_H
#define ORV_LUMEX_ORVANE_H

#include <orv/XNode.h>
#include <orv/lumex/lumex_export.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace orv {

// Root element of the configuration file: framework-wide settings as typed attributes.
struct ORV_LUMEX_EXPORT Orvane : public XNode
{
    static const QString strConfigName; // "Tiska"

    Orvane();
    ~Orvane() override;

    int font_scale() const;
    // 100..300 are stored, anything else stores 100
    void set_font_scale(int percent);
    double getVersionNumber() const;
    void setVersionNumber(double version);
    QString get_lang() const;
    void set_lang(const QString& lang);
    bool isReadConfigInfo() const;
    void setReadConfigInfo(bool on);
    bool is_initial_state() const;

    // on the running kernel's root
    static Orvane* kernelRoot();
    static int getFontScale();
    static double getFontScaleFactor();
    static void setFontScale(int percent);
    static void setFontScaleFactor(double factor);
    static void set_config_to_initial_state();
    // false for a root built in memory (no file): then nothing is stored beside the configuration
    static bool has_absolute_dir();
    static QDir get_absolute_dir();
    static QFileInfo get_absolute_file_path();
};

} // namespace orv

#endif
