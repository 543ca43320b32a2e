/*
 * Moves the program's settings between the global record, a configuration node and the log. The
 * constructor supplies the defaults, fromNode overwrites them from a node and brings font size,
 * thread count and mark budget back into range, and toNode writes the same keys again. A key added
 * to one of the two must therefore be added to the other under the same name and in the same
 * encoding. Folder paths travel as Base64, the filter folders as one such text joined with
 * semicolons, and the extensions as a comma list in a child node. A hook registered at start-up
 * lets the previews take their look from the global record.
 */
#include "WinTroskarConfig.h"

#include "dir/ContextPreviews.h"

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/lumex/PreviewAscii.h>
#include <orv/lumex/XTools.h>

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace troskar {

// Constructed during static initialization and ahead of the hook below, since objects of one
// source file are initialized in the order of their definition. The constructor therefore must not
// depend on the application object or on a node having been read.
WinTroskarConfig cfg;

namespace {

// the previews read the settings they are prepared with from the one configuration
[[maybe_unused]] const bool previewLookFromConfig = [] {
    // The initializer runs for its side effect, the registration. The inner lambda captures
    // nothing and reads cfg when it is called, so a changed setting shows up in the next Look
    // without registering again.
    ContextPreviews::setLookHook([] {
        ContextPreviews::Look look;
        look.fontSize = static_cast<int>(cfg.fontSize);
        look.fontSizeHex = static_cast<int>(cfg.fontSizeHexView);
        look.ruler = cfg.flagRuler;
        look.autoWrap = cfg.flagAutoWrap;
        look.lineInfoPos = cfg.li_pos;
        return look;
    });
    // The constant needs some value to be initialized with; the result carries no information.
    return true;
}();

// Child node and key of the extension list, shared by fromNode and toNode. With a changed name,
// lists stored earlier would read as absent and the default extensions would take their place.
const QString kTextFiles = QStringLiteral("TextFiles");
const QString kExt = QStringLiteral("ext");

QStringList splitExtensions(const QString& text)
{
    // One comma or one whitespace character separates, and SkipEmptyParts drops the gaps between
    // neighbouring separators: "cpp, h,,txt" gives cpp, h and txt. Text made of separators alone
    // gives an empty list. The expression is static so that it is built once.
    static const QRegularExpression separators(QStringLiteral("[,\\s]"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString defaultExtensionText()
{
    // The text ends with a comma, which does no harm because splitExtensions drops empty parts.
    QString text;
    for (const QString& ext : orv::PreviewAscii::get_text_file_extensions())
        text += ext + QLatin1Char(',');
    return text;
}

QString folderText(const WinTroskarConfig::FolderSet& folders)
{
    // The paths come in the order of the hash set, which is unspecified. The semicolon must match
    // the separator fromNode splits at.
    QStringList paths;
    for (const QFileInfo& fi : folders)
        paths << fi.absoluteFilePath();
    return paths.join(QLatin1Char(';'));
}

const char* boolText(bool on)
{
    return on ? "true" : "false";
}

} // namespace

// Gives a value to each number and flag; the two sets and the root folder start empty. A scalar
// member added to the class needs an entry here, because fromNode passes many members as their own
// default and would otherwise read an indeterminate value.
WinTroskarConfig::WinTroskarConfig()
    : flagUseFilter(true),
      flagTreeDirOnly(false),
      flagTreeDateSize(false),
      flagTreeMouseOverInfo(true),
      flagDarkTheme(false),
      flagStatusBar(false),
      flagConfirmQuit(false),
      flag_tro_read_only(true),
      li_pos(1),
      countThreads(4),
      filterBits(0x20),
      scope(1),
      flagRegEx(true),
      fontSizeHexView(14),
      fontSize(14),
      flagRuler(true),
      flagAutoWrap(false),
      HotkeyCyclePreviews(DEFAULT_HOTKEY_CYCLE_PREVIEWS),
      flagUseStartFolder(true),
      flagUseRootFolder(false),
      flagPropAutoLoad(true),
      max_file_size_auto_calc_checksums(3),
      markBudgetMB(DEFAULT_MARK_BUDGET_MB)
{
    textFileExtensions.max_load_factor(1.0f);
    filter.max_load_factor(1.0f);
    // Replaces the 4 from the initializer list. A node without the key countThreads keeps this
    // number, provided it passes the range check in fromNode.
    countThreads = orv::count_hardware_threads(8);
    // Also serves as the default in fromNode when the node holds no start folder.
    sStartFolder = QDir::homePath();
}

// The second argument of the getters decides what an absent key does. Where the member itself is
// passed, its current value stays; where a constant is passed, the member is reset to it. The
// difference matters when a record that already holds changed values is read again.
void WinTroskarConfig::fromNode(orv::XNode* nConfig)
{
    if (!nConfig)
        ORV_FATAL_NULL(QStringLiteral("nConfig == NULL"));

    orv::XNode* nText = nConfig->getCreateNode(kTextFiles, QString());
    QString ext = nText->getString(kExt, QString());
    // An absent list and an empty one are treated alike: both fall back to the library's list of
    // text file extensions.
    if (ext.isEmpty())
        ext = defaultExtensionText();
    ext_from_string(ext);

    flagUseRootFolder = nConfig->getBool(QStringLiteral("flagUseRootFolder"), false);
    // Stored as Base64, so the getter here and the setter in toNode have to be changed together.
    sRootFolder = nConfig->getBase64String(QStringLiteral("root"), QString());
    flagUseFilter = nConfig->getBool(QStringLiteral("flagUseFilter"), flagUseFilter);
    flagTreeDirOnly = nConfig->getBool(QStringLiteral("flagTreeDirOnly"), false);
    flagTreeDateSize = nConfig->getBool(QStringLiteral("flagTreeDateSize"), false);
    flagTreeMouseOverInfo = nConfig->getBool(QStringLiteral("flagTreeMouseOverInfo"), true);
    flagRuler = nConfig->getBool(QStringLiteral("flagRuler"), flagRuler);
    flagAutoWrap = nConfig->getBool(QStringLiteral("flagAutoWrap"), flagAutoWrap);
    flagStatusBar = nConfig->getBool(QStringLiteral("flagStatusBar"), flagStatusBar);
    flagConfirmQuit = nConfig->getBool(QStringLiteral("flagConfirmQuit"), flagConfirmQuit);
    flag_tro_read_only = nConfig->getBool(QStringLiteral("flag_tro_read_only"), flag_tro_read_only);
    flagPropAutoLoad = nConfig->getBool(QStringLiteral("flagPropAutoLoad"), flagPropAutoLoad);
    // The member has 64 bits but the stored value is an unsigned int, hence the cast of the
    // default; toNode narrows it in the same way.
    max_file_size_auto_calc_checksums = nConfig->getUInt(QStringLiteral("max_file_size_auto_calc_checksums"),
                                                         static_cast<unsigned int>(max_file_size_auto_calc_checksums));
    filterBits = nConfig->getUInt(QStringLiteral("filterBits"), filterBits);
    scope = nConfig->getUInt(QStringLiteral("scope"), scope);
    flagRegEx = nConfig->getBool(QStringLiteral("flagRegEx"), flagRegEx);
    HotkeyCyclePreviews = nConfig->getUInt(QStringLiteral("HotkeyCyclePreviews"), DEFAULT_HOTKEY_CYCLE_PREVIEWS);
    countThreads = nConfig->getUInt(QStringLiteral("countThreads"), countThreads);
    fontSizeHexView = nConfig->getUInt(QStringLiteral("fontSizeHexView"), 14);
    fontSize = nConfig->getUInt(QStringLiteral("fontSize"), fontSize);
    // Both bounds are valid: 10 and 64 stay, while 9 and 65 become 14.
    if (fontSize < MIN_FONT_SIZE || fontSize > MAX_FONT_SIZE) {
        orv::logWarning("WinTroskarConfig::fromNode, fontSize:$, allowed range $...$, set to $", fontSize,
                        MIN_FONT_SIZE, MAX_FONT_SIZE, DEFAULT_FONT_SIZE);
        fontSize = DEFAULT_FONT_SIZE;
    }

    // 0 and 65 both become 2, not the hardware count from the constructor. The log text spells out
    // 1...64 and 2, so it has to be changed along with the constants.
    if (countThreads < MIN_THREADS || countThreads > MAX_THREADS) {
        orv::logError("WinTroskarConfig::fromNode, countThreads:$, allowed range 1...64, set to 2", countThreads);
        countThreads = FALLBACK_THREADS;
    }
    markBudgetMB = nConfig->getUInt(QStringLiteral("markBudgetMB"), markBudgetMB);
    // The upper bound of 1048576 MB keeps markBudgetBytes well within 64 bits: 2^20 MB shifted
    // left by 20 is 2^40 bytes. A budget of 0 is replaced by the default too.
    if (markBudgetMB < 1 || markBudgetMB > MAX_MARK_BUDGET_MB) {
        orv::logError("WinTroskarConfig::fromNode, markBudgetMB:$, allowed range 1...$, set to $", markBudgetMB,
                      MAX_MARK_BUDGET_MB, DEFAULT_MARK_BUDGET_MB);
        markBudgetMB = DEFAULT_MARK_BUDGET_MB;
    }

    // Collected in a local set and then moved over the member, so the stored folders replace the
    // previous ones instead of joining them. Empty parts are skipped: "/a;;/b" gives two folders.
    FolderSet folders;
    folders.max_load_factor(1.0f);
    const QString filterText = nConfig->getBase64String(QStringLiteral("filter"), QString());
    for (const QString& path : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        folders.insert(QFileInfo(path));
    filter = std::move(folders);
    // An absent list and a stored empty one look the same here, so a record saved without filter
    // folders comes back with the system folders.
    if (filter.empty())
        filter = system_folders();

    flagUseStartFolder = nConfig->getBool(QStringLiteral("flagUseStartFolder"), false);
    sStartFolder = nConfig->getBase64String(QStringLiteral("startFolder"), sStartFolder);

    // getInt gives the default for text that is no number
    li_pos = nConfig->getInt(QStringLiteral("li_pos"), 1);
}

// Mirrors fromNode key by key. flagDarkTheme appears in neither, so reading a node leaves that
// flag as it was.
void WinTroskarConfig::toNode(orv::XNode* nConfig) const
{
    if (!nConfig)
        ORV_FATAL_NULL(QStringLiteral("nConfig == NULL"));

    // Unsorted, because the text is read back into a set, where the order has no meaning.
    nConfig->getCreateNode(kTextFiles, QString())->setString(kExt, ext_to_string(false));
    nConfig->setBase64String(QStringLiteral("root"), sRootFolder);
    nConfig->setBool(QStringLiteral("flagUseRootFolder"), flagUseRootFolder);
    nConfig->setBool(QStringLiteral("flagUseFilter"), flagUseFilter);
    nConfig->setBool(QStringLiteral("flagTreeDirOnly"), flagTreeDirOnly);
    nConfig->setBool(QStringLiteral("flagTreeDateSize"), flagTreeDateSize);
    nConfig->setBool(QStringLiteral("flagTreeMouseOverInfo"), flagTreeMouseOverInfo);
    nConfig->setBool(QStringLiteral("flagRuler"), flagRuler);
    nConfig->setBool(QStringLiteral("flagAutoWrap"), flagAutoWrap);
    nConfig->setBool(QStringLiteral("flagStatusBar"), flagStatusBar);
    nConfig->setBool(QStringLiteral("flagConfirmQuit"), flagConfirmQuit);
    nConfig->setBool(QStringLiteral("flag_tro_read_only"), flag_tro_read_only);
    nConfig->setBool(QStringLiteral("flagPropAutoLoad"), flagPropAutoLoad);
    // The mask keeps the low 32 bits, which is what an unsigned int can hold: 3 is written as 3,
    // and 4294967297 would be written as 1.
    nConfig->setUInt(QStringLiteral("max_file_size_auto_calc_checksums"),
                     static_cast<unsigned int>(max_file_size_auto_calc_checksums & 0xFFFFFFFFull));
    nConfig->setUInt(QStringLiteral("filterBits"), filterBits);
    nConfig->setUInt(QStringLiteral("scope"), scope);
    nConfig->setBool(QStringLiteral("flagRegEx"), flagRegEx);
    nConfig->setUInt(QStringLiteral("HotkeyCyclePreviews"), HotkeyCyclePreviews);
    nConfig->setUInt(QStringLiteral("countThreads"), countThreads);
    nConfig->setUInt(QStringLiteral("markBudgetMB"), markBudgetMB);
    nConfig->setUInt(QStringLiteral("fontSizeHexView"), fontSizeHexView);
    nConfig->setUInt(QStringLiteral("fontSize"), fontSize);
    nConfig->setBase64String(QStringLiteral("filter"), folderText(filter));
    nConfig->setBool(QStringLiteral("flagUseStartFolder"), flagUseStartFolder);
    nConfig->setBase64String(QStringLiteral("startFolder"), sStartFolder);
    nConfig->setInt(QStringLiteral("li_pos"), li_pos);
}

void WinTroskarConfig::show(unsigned int indent) const
{
    // Members stand 4 columns deeper than the heading and the folder list 8 deeper, so indent 4
    // gives the columns 4, 8 and 12.
    const unsigned int in4 = indent + 4;
    orv::logDebug(indent, "WinTroskarConfig");
    orv::logDebug(in4, "countThreads:$", countThreads);
    orv::logDebug(in4, "markBudgetMB:$", markBudgetMB);
    orv::logDebug(in4, "ext:$", ext_to_string(false));
    orv::logDebug(in4, "filter[$]", static_cast<unsigned long long>(filter.size()));
    QString folders;
    for (const QFileInfo& fi : filter)
        folders += fi.absoluteFilePath() + QLatin1Char(';');
    orv::logDebug(indent + 8, folders);
    orv::logDebug(in4, "fontSize:$", fontSize);
    orv::logDebug(in4, "li_pos:$", li_pos);
    orv::logDebug(in4, "flagRuler:$", boolText(flagRuler));
    orv::logDebug(in4, "flagStatusBar:$", boolText(flagStatusBar));
    orv::logDebug(in4, "flagConfirmQuit:$", boolText(flagConfirmQuit));
    orv::logDebug(in4, "flag_tro_read_only:$", boolText(flag_tro_read_only));
    orv::logDebug(in4, "flagUseStartFolder:$", boolText(flagUseStartFolder));
    orv::logDebug(in4, "sStartFolder:$", sStartFolder);
    orv::logDebug(in4, "flagUseRootFolder:$", boolText(flagUseRootFolder));
    orv::logDebug(in4, "sRootFolder:$", sRootFolder);
    orv::logDebug(in4, "flagTreeDateSize:$", boolText(flagTreeDateSize));
    orv::logDebug(in4, "flagTreeDirOnly:$", boolText(flagTreeDirOnly));
    orv::logDebug(in4, "flagTreeMouseOverInfo:$", boolText(flagTreeMouseOverInfo));
    orv::logDebug(in4, "filterBits:$", filterBits);
    orv::logDebug(in4, "scope:$", scope);
    orv::logDebug(in4, "property auto load:$", boolText(flagPropAutoLoad));
    orv::logDebug(in4, "max size prop auto load:$", max_file_size_auto_calc_checksums);
    // The language belongs to XTools and not to this record; it is logged here to complete the
    // picture of the settings.
    orv::logDebug(in4, "XTools::lang:$", orv::XTools::lang);
    orv::logDebug(0, "");
}

bool WinTroskarConfig::ext_from_string(const QString& text)
{
    // Text without an extension is logged as an error and leaves the set unchanged.
    const QStringList pieces = splitExtensions(text);
    if (pieces.isEmpty()) {
        orv::logError("WinTroskarConfig::ext_from_string, EMPTY");
        return false;
    }
    // The set ignores duplicates, so "h,h,cpp" adds two entries. Case is kept, which makes "H" and
    // "h" different extensions.
    for (const QString& ext : pieces)
        textFileExtensions.insert(ext);
    return true;
}

QString WinTroskarConfig::ext_to_string(bool sorted) const
{
    QStringList list;
    list.reserve(static_cast<int>(textFileExtensions.size()));
    for (const QString& ext : textFileExtensions)
        list << ext;
    // Without sorting, the order is that of the hash set and may differ between two sets with
    // equal contents; text meant for reading or comparing needs sorted. QString compares by
    // character code, so "Z" comes before "a".
    if (sorted)
        std::sort(list.begin(), list.end());
    return list.join(QLatin1Char(','));
}

WinTroskarConfig::FolderSet WinTroskarConfig::system_folders()
{
    FolderSet folders;
    folders.max_load_factor(1.0f);
    // QFileInfo accepts a path that does not exist, so a system lacking one of these folders
    // causes no error here.
    for (const char* path : {"/proc", "/sys", "/dev", "/run"})
        folders.insert(QFileInfo(QString::fromLatin1(path)));
    return folders;
}

} // namespace troskar
