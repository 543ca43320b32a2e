#ifndef ORV_LUMEX_XTOOLS_H
#define ORV_LUMEX_XTOOLS_H

#include <orv/lumex/XTranslate.h>
#include <orv/lumex/lumex_export.h>

#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QBuffer;
class QComboBox;
class QPushButton;
class QFontMetrics;
class QFrame;
class QKeySequence;
class QLayout;
class QIcon;
class QImage;
class QLine;
class QLineF;
class QMargins;
class QObject;
class QPixmap;
class QScreen;
class QTimeZone;
class QVector2D;
class QVector3D;
class QWidget;

namespace orv {

class AbstractWindow;
class XAction;
class XMemFile;
class XPanel;
struct XNode;

// Show mode of the state window, kept in the environment variable "orvShowState".
enum ORV_SHOW_ORVSTATE : int {
    ORV_SHOW_ORVSTATE_IN_CASE_OF_ERROR = 0,
    ORV_SHOW_ORVSTATE_ALWAYS = 1,
    ORV_SHOW_ORVSTATE_NEVER = 2
};

// The GUI library's static toolbox.
class ORV_LUMEX_EXPORT XTools
{
public:
    XTools() = default;

    // ---- debug switch, hint, state-window mode ----
    static bool isDebug();
    static void setDebug(bool on);
    static unsigned int guiHint();
    static void setGuiHint(unsigned int hint);
    static ORV_SHOW_ORVSTATE getOrvShowState();
    static void setOrvShowState(ORV_SHOW_ORVSTATE mode);
    static void hideOrvShowState();
    static bool isShowOrvStateAlways();
    static bool isShowOrvStateInCaseOfError();
    static bool isShowOrvStateNever();

    // ---- screens ----
    static QRect screenRect();
    static QRect adapt_to_screen_limits(const QRect& r);

    static QRect rect_widget_global(const QWidget* w);
    static bool is_cursor_inside_widget(const QWidget* w);
    static void setFrameless(QWidget* w);
    static void setSunken(QFrame* frame);

    // ---- simulated mouse input; (0, 0) stands for the widget's centre ----
    static void sendMouseMove(QWidget* w, QPoint pos);
    static void sendMousePress(QWidget* w, QPoint pos, Qt::MouseButton button);
    static void sendMouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button);

    // ---- images, layouts, text widths, flashing ----
    static QPixmap read_pixMap(const QString& path, int width, const char* format);
    static QPixmap pixmap_from_file(const QString& path, QSize size);
    // The image a memory file holds, scaled to width (0: as it is; force: also up-scaled); a null
    // image when the type is no Qt image or the bytes do not decode.
    static QImage imageFromXMem(const XMemFile& file, unsigned int width, bool force);
    static bool widgetReplace(QLayout* layout, QWidget* oldWidget, QWidget* newWidget);
    static int widgetsFromLayout(QLayout* layout, std::vector<QWidget*>& out);
    static int width_str_pixel(const QFontMetrics& fm, const QString& text, int length);
    static int width_str_pixel(const QFontMetrics& fm, QChar c);
    static void flash_widget(QWidget* w, const QColor& color, const QColor& colorAfter, unsigned int ms);
    static bool isValidKeySequence(const QKeySequence& seq);
    static QIcon get_icon(const QString& path, int width, const char* format);
    static QIcon get_file_icon_association(const QFileInfo& info);
    static QIcon get_file_icon_association(const QString& path);
    static void setCursorPixmap(QWidget* w, const QString& path, const QPoint& hotSpot);
    static QColor grabScreenColor(const QPoint& globalPos);
    // Centres a plain widget on the primary screen's available area without resizing it.
    static void centerOnScreen(QWidget* w);
    static void centerOnScreen(QWidget* w, const QSize& size);
    static Qt::DropAction drop_file(QWidget* source, const QFileInfo& info);
    static Qt::DropAction drop_file(QWidget* source, const QString& path);
    static double get_font_scale_factor();
    static void set_font_scale_factor(double factor);

    // ---- framework windows, panels and hot keys ----
    // whether the widget is a content panel, a panel or a splitter of the framework (or a subclass)
    static bool isContentPanel(const QWidget* w);
    static bool isPanel(const QWidget* w);
    static bool isSplitter(const QWidget* w);
    // the top-level framework main windows in Qt's order (dialogs are not included)
    static std::vector<AbstractWindow*> getAbstractWindows(bool onlyVisible, bool withoutLogWindow);
    static void closeAllAbstractWindows(bool onlyVisible, bool withoutLogWindow);
    // binds fn to the key on the widget; an action already bound to that key is removed from the widget
    static XAction* addHotKey(QWidget* w, int key, std::function<void()> fn);
    // a left click at the point: press, 50 ms, release
    static void simulateMouseClickLeft(QWidget* w, const QPoint& pos);
    // the widest width a label needs for any of the texts, at least 10
    static unsigned int getLongestXLabel(const std::vector<QString>& texts);

    // ---- GUI thread, events, process ----
    static void run_update_in_gui_thread(QWidget* w, unsigned int ms);
    static void run_in_gui_thread(std::function<void()> work, unsigned int ms);
    static void syncEvents();
    static void exitGui(int code);
    static void reboot_program();

    // ---- modifiers ----
    static unsigned int modifier();
    static void set_modifier(unsigned int m);
    static bool is_modifier(unsigned int m);
    static bool is_modifier_shift();
    static bool is_modifier_control();
    static bool is_modifier_alt();
    static bool is_modifier_meta();
    static QString modifiers_as_string();

    // ---- desktop: opening files and showing folders ----
    // The seams through which files and folders reach the desktop; tests replace them.
    using UrlOpener = std::function<bool(const QUrl&)>;
    using FolderShower = std::function<bool(const QString& nativePath, bool isDir)>;
    static void setUrlOpener(UrlOpener opener);       // empty restores QDesktopServices::openUrl
    static void setFolderShower(FolderShower shower); // empty restores the D-Bus file manager call
    static bool openUrl(const QUrl& url);
    static bool open_file_with_default_program(const QString& path);
    static bool open_file_with_default_program(const QFileInfo& info);
    static bool showFolderInFileManager(const QString& path);

    // ---- files, configuration and cache directories ----
    static QString readFromAsciiFile(const QString& path);
    static bool isQtImage(const QString& suffix);
    static QDir get_absolute_config_dir();
    static QFileInfo get_absolute_config_file_path(const QString& name);
    // The thumbnail cache folder, made when missing. When it cannot be made (a read-only or full data
    // folder, a file in its place) the program goes on without a cache: one WARN line and one note to
    // the user per folder, and the result names the folder that is not there.
    static QDir get_create_cache_dir();
    // The cache file's path; empty when there is no cache folder (nothing is cached then).
    static QFileInfo get_absolute_cache_file_path(const QString& name);
    static QString make_cache_fileName(const QString& path, unsigned int size, const QString& suffix);
    static void empty_out_cache_dir();

    // ---- translation ----
    static XNode* nGUI;
    static QString lang;
    static XNode* lang_ini(bool useConfigCopy);
    // A language table: XML whose root holds <Message> elements with an <en> text.
    static bool is_lang_table(const XNode* root);
    // The configuration folder's copy of the table that lang_ini found damaged, and the name it was
    // kept under ("" when it could not be moved aside); both empty when there was none. Cleared by the call.
    static std::pair<QString, QString> take_damaged_lang_copy();
    static std::vector<QString> get_ar_lang();
    static std::vector<QString> get_ar_lang_from_node(const XNode* root);
    static bool is_lang_valid(const QString& code);
    static bool set_lang(const QString& code);
    static void set_lang_path(const QString& path);
    static QString get_lang_path();
    static QString translate(const QString& text);
    static QString normalizeText(const QString& text);

    // ---- event names ----
    static QString qEventToString(QEvent::Type type);
    static QString qEventToString(const QEvent* event);
    static QString toString(const QEvent* event);
    static std::map<QEvent::Type, QString>& qevent_map_info();
    static void show_qevent_map(unsigned int indent);

    // ---- text forms ----
    static QString colorAsString(const QColor& c);
    static QString fontAsString(const QFont& f);
    static QString Vector2D_as_string(const QVector2D& v);
    static QString Vector3D_as_string(const QVector3D& v);
    static QString lineAsString(const QLine& l);
    static QString lineFAsString(const QLineF& l);
    static QString marginAsString(const QMargins& m);
    static QString iconToString(const QIcon& icon);
    static QString imageToString(const QImage& img);
    static QString pixmapToString(const QPixmap& pix);
    static QString bufferToString(const QBuffer& buffer);
    static QString screenToString(const QScreen& screen);
    static QString stringListAsString(const QStringList& list);
    static QString stringVectorAsString(const std::vector<QString>& list);
    static QString timeZoneAsString(const QTimeZone& zone, bool shortForm);
    static QString toString(const QObject* obj);
    static QString widgetInfo(const QWidget* w);
    static QString role_to_string(int role);
    static QString drop_action_to_string(Qt::DropAction action);

    // ---- fonts ----
    static QFont getMonoFont(int pixelSize);
    static bool isMonoFont(const QFont& f);
    static bool isMonoFont(const QWidget* w);
    static int fontSize(const QWidget* w, int def);
    static int fontWeight(const QWidget* w);
    static void setFontSize(QWidget* w, int size, bool recursive);
    static void setFontWeight(QWidget* w, int weight, bool recursive);
    static void setFontWeightBold(QWidget* w, bool recursive);
    static void setFontWeightNormal(QWidget* w, bool recursive);
    static void addFontWeight(QWidget* w, int delta, bool recursive);
    static void setFontItalic(QWidget* w, bool recursive);
    static void setFontRecursive(QWidget* w, const QFont& f);
    static QFont get_font_resized(const QFont& f, int delta);
    static int loadGUIFonts(const QString& family, int pointSize, bool antialias,
                            const std::vector<QString>& fontFiles);
    // The family of the built-in monospaced fonts that loadGUIFonts loads without a list.
    static QString builtInMonoFamily();

    // ---- colours and styles ----
    static QString colorToString(const QColor& c);
    static QColor colorFromString(const QString& text);
    static QColor backgroundColor(const QWidget* w);
    static void setBackgroundColor(QWidget* w, const QString& colorName);
    static void setBackgroundColor(QWidget* w, const QColor& color);
    static QString get_first_QType_from_XType(QWidget* w);
    static bool isOrvStyleDark();
    static QString setDarkStyle(QWidget* w);
    // The coloured look of a push button (or of a combo box) for hover, pressed and checked.
    static void setXButton_Style(QPushButton* bt, const QColor& c1, const QColor& c2, const QColor& c3,
                                 const QColor& c4);
    static void setXComboBox_Style(QComboBox* combo, const QColor& c1, const QColor& c2, const QColor& c3,
                                   const QColor& c4);
    // the framework buttons and combo boxes among a panel's children get the fixed button look
    static void setXButtonsStyle(XPanel* panel, bool recursive, const QColor& c1, const QColor& c2, const QColor& c3,
                                 const QColor& c4);
    static bool getTheColor(const QColor& initial, QColor& out, QWidget* parent);
    static void flash_combobox_editable(QComboBox* comboBox, unsigned int ms);
    static QString buttonStyleSheet(const QString& selector, const QColor& c1, const QColor& c2, const QColor& c3,
                                    const QColor& c4);

    // ---- about box and environment window ----
    static void showAboutOrv(QWidget* parent, const QString& title, const QString& text, const QString& imagePath,
                             bool withEnvButton);
    static void showEnv(QWidget* parent, const QString& title, const QString& iconPath);
    // The environment as sorted "NAME=value" lines, secret values masked.
    static QStringList environmentLines();
    // The environment as an HTML table, every name and value escaped, secrets masked.
    static QString environmentHtml();
};

ORV_LUMEX_EXPORT void colorToNode(XNode* n, const QString& key, const QColor& c);
ORV_LUMEX_EXPORT QColor colorFromNode(XNode* n, const QString& key, const QColor& def);
ORV_LUMEX_EXPORT QString variantToString(const QVariant& v);
ORV_LUMEX_EXPORT void variantToNode(XNode* n, const QString& key, const QVariant& v);
ORV_LUMEX_EXPORT QVariant variantFromString(const QString& text, QVariant::Type type);
ORV_LUMEX_EXPORT QVariant variantFromNode(XNode* n, const QString& key, const QVariant& def);

} // namespace orv

#endif
