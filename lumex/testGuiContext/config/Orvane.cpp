/*
 * Reads and writes the application's settings as typed values in a configuration node, with a
 * default for each missing entry. The instance methods work on their own node, while the static
 * ones fetch the root node from the running KernelGUI at each call, so they need a kernel that
 * already has its root. Font scale is stored as a whole percentage and also offered as a factor.
 */
#include <orv/lumex/Orvane.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/lumex/KernelGUI.h>

#include <algorithm>

namespace orv {

const QString Orvane::strConfigName = QStringLiteral("Tiska");

namespace {
const QString kName = QStringLiteral("name");
const QString kVersion = QStringLiteral("version");
const QString kFontScale = QStringLiteral("fontScale");
const QString kLang = QStringLiteral("lang");
const QString kReadConfigInfo = QStringLiteral("flagReadConfigInfo");
const QString kInitialState = QStringLiteral("initialState");
constexpr int kFontScaleMin = 100;
constexpr int kFontScaleMax = 300;
} // namespace

Orvane::Orvane() = default;

Orvane::~Orvane() = default;

int Orvane::font_scale() const
{
    // the file may hold anything: outside the setter's range Qt paints at absurd scales or crashes
    return std::clamp(getInt(kFontScale, 100), kFontScaleMin, kFontScaleMax);
}

void Orvane::set_font_scale(int percent)
{
    // An unusable value becomes 100 rather than the nearest limit: setting 350 stores 100, whereas
    // a 350 already in the file is read as 300.
    setInt(kFontScale, percent >= kFontScaleMin && percent <= kFontScaleMax ? percent : 100);
}

double Orvane::getVersionNumber() const
{
    return getDouble(kVersion, 0.0);
}

void Orvane::setVersionNumber(double version)
{
    setDouble(kVersion, version);
}

QString Orvane::get_lang() const
{
    return getString(kLang, QStringLiteral("en"));
}

void Orvane::set_lang(const QString& lang)
{
    setString(kLang, lang);
}

bool Orvane::isReadConfigInfo() const
{
    return getBool(kReadConfigInfo, true);
}

void Orvane::setReadConfigInfo(bool on)
{
    setBool(kReadConfigInfo, on);
}

bool Orvane::is_initial_state() const
{
    return getBool(kInitialState, false);
}

Orvane* Orvane::kernelRoot()
{
    Orvane* root = KernelGUI::kernelGui().getNodeRoot();
    if (!root)
        ORV_FATAL_NULL(QStringLiteral("nEngine == NULL"));
    return root;
}

int Orvane::getFontScale()
{
    return kernelRoot()->font_scale();
}

double Orvane::getFontScaleFactor()
{
    // The double divisor keeps the fraction: 125 percent gives 1.25.
    return getFontScale() / 100.0;
}

void Orvane::setFontScale(int percent)
{
    kernelRoot()->set_font_scale(percent);
}

void Orvane::setFontScaleFactor(double factor)
{
    // A factor such as 0.5 is logged and the stored scale stays as it was, unlike set_font_scale,
    // which would store 100.
    if (factor < 1.0 || factor > 3.0) {
        logError("Orvane::setFontScaleFactor, factor:$, must be between 1.0 and 3.0", factor);
        return;
    }
    // The cast cuts off decimals, and 1.15 * 100.0 comes out just below 115; the small addition
    // keeps it from being stored as 114.
    kernelRoot()->set_font_scale(static_cast<int>(factor * 100.0 + 1e-9));
}

void Orvane::set_config_to_initial_state()
{
    kernelRoot()->setBool(kInitialState, true);
}

bool Orvane::has_absolute_dir()
{
    const Orvane* root = kernelRoot();
    // Both tests are needed: a root may have no file at all, or come from a Qt resource, which is
    // read-only.
    return !root->getFile().isEmpty() && !root->isResourceFile();
}

QDir Orvane::get_absolute_dir()
{
    // a root without a file has no folder; callers ask has_absolute_dir before they write
    return kernelRoot()->getDir();
}

QFileInfo Orvane::get_absolute_file_path()
{
    return has_absolute_dir() ? QFileInfo(kernelRoot()->getFile()) : QFileInfo();
}

} // namespace orv
