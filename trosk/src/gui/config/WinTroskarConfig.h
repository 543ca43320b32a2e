#ifndef TROSKAR_WINTROSKARCONFIG_H
#define TROSKAR_WINTROSKARCONFIG_H

#include <orv/XFileFilter.h>

#include <QFileInfo>
#include <QString>

#include <unordered_set>

namespace orv {
struct XNode;
}

namespace troskar {

// The program's settings: stored as the element "Config" below the application node.
class WinTroskarConfig
{
public:
    using ExtensionSet = std::unordered_set<QString, orv::QHashString>;
    using FolderSet = std::unordered_set<QFileInfo, orv::QHashFileInfo>;

    // the valid range of countThreads
    static constexpr unsigned int MIN_THREADS = 1;
    static constexpr unsigned int MAX_THREADS = 64;
    // countThreads read outside the range becomes this
    static constexpr unsigned int FALLBACK_THREADS = 2;
    // the marks of one search may take this many MB; past it hits are counted only
    static constexpr unsigned int DEFAULT_MARK_BUDGET_MB = 64;
    // markBudgetMB read outside 1 ... this becomes the default
    static constexpr unsigned int MAX_MARK_BUDGET_MB = 1u << 20;
    // Ctrl + Shift
    static constexpr unsigned int DEFAULT_HOTKEY_CYCLE_PREVIEWS = 0x6000000u;
    // the text preview's font sizes the settings dialog offers; fontSize read outside them becomes the default
    static constexpr unsigned int MIN_FONT_SIZE = 10;
    static constexpr unsigned int MAX_FONT_SIZE = 64;
    static constexpr unsigned int DEFAULT_FONT_SIZE = 14;

    WinTroskarConfig();
    WinTroskarConfig(const WinTroskarConfig&) = default;
    WinTroskarConfig& operator=(const WinTroskarConfig&) = default;

    // Reads every key of the node "Config"; a null node is fatal.
    void fromNode(orv::XNode* nConfig);
    // Writes every stored member into the node; a null node is fatal.
    void toNode(orv::XNode* nConfig) const;
    // Writes the record to the log.
    void show(unsigned int indent) const;

    // Adds the extensions of a text split at commas and blanks; false for an empty text.
    bool ext_from_string(const QString& text);
    // The extensions joined with ",", sorted ascending when asked.
    QString ext_to_string(bool sorted) const;

    // The folders the tree hides by default: /proc, /sys, /dev and /run.
    static FolderSet system_folders();
    // Older name of system_folders().
    static FolderSet windows_system_folders() { return system_folders(); }

    bool flagUseFilter;
    bool flagTreeDirOnly;
    bool flagTreeDateSize;
    bool flagTreeMouseOverInfo;
    bool flagDarkTheme; // not stored: the style lives in the GUI kernel
    bool flagStatusBar;
    bool flagConfirmQuit;
    bool flag_tro_read_only;
    int li_pos;
    ExtensionSet textFileExtensions;
    FolderSet filter;
    unsigned int countThreads;
    unsigned int filterBits;
    unsigned int scope;
    bool flagRegEx;
    unsigned int fontSizeHexView;
    unsigned int fontSize;
    bool flagRuler;
    bool flagAutoWrap;
    unsigned int HotkeyCyclePreviews;
    bool flagUseStartFolder;
    QString sStartFolder;
    bool flagUseRootFolder;
    QString sRootFolder;
    bool flagPropAutoLoad;
    unsigned long long max_file_size_auto_calc_checksums; // MB
    unsigned int markBudgetMB;                            // memory for the hit marks of one search

    // markBudgetMB in bytes, as the engine takes it.
    unsigned long long markBudgetBytes() const { return static_cast<unsigned long long>(markBudgetMB) << 20; }
};

// The one configuration of the process.
extern WinTroskarConfig cfg;

} // namespace troskar

#endif
