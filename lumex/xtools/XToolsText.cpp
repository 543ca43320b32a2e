/*
 * Turns Qt events, colors, fonts, geometry, pictures, screens, objects and enum values into short
 * one-line texts. Event names come from one sorted table: eventName searches it, qEventToString
 * puts fallback texts around that search, and qevent_map_info copies the table once into a static
 * map that show_qevent_map logs. The small helpers sizeText, rectText and pointText fix the
 * comma-separated form of geometry that the larger texts reuse. Methods that take a pointer answer
 * null with a text of its own, so they can be used while logging a failure. The other methods take
 * references or plain values and keep nothing between calls.
 */
#include <orv/lumex/XTools.h>

#include <orv/Log.h>
#include <orv/StringTools.h>
#include <orv/SystemTools.h>
#include <orv/XPrint.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XSplitter.h>

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QLine>
#include <QMargins>
#include <QPixmap>
#include <QScreen>
#include <QTimeZone>
#include <QVector2D>
#include <QVector3D>
#include <QWidget>

#include <typeinfo>

#include <algorithm>
#include <iterator>

namespace orv {

namespace {

// One row of the event table. The rows must stay in ascending order of type without duplicates,
// because eventName finds them by binary search; a row put in the wrong place could make itself or
// its neighbours unfindable.
struct EventName
{
    // The numeric value of QEvent::Type, kept as int so that it compares directly with the number
    // being looked up.
    int type;
    // Points to a string literal, so it stays valid for the whole run and is not freed.
    const char* name;
};

// The names of QEvent::Type; values without an entry have no name.
const EventName kEventNames[] = {
    {0, "None"},
    {1, "Timer"},
    {2, "MouseButtonPress"},
    {3, "MouseButtonRelease"},
    {4, "MouseButtonDblClick"},
    {5, "MouseMove"},
    {6, "KeyPress"},
    {7, "KeyRelease"},
    {8, "FocusIn"},
    {9, "FocusOut"},
    {10, "Enter"},
    {11, "Leave"},
    {12, "Paint"},
    {13, "Move"},
    {14, "Resize"},
    {15, "Create"},
    {16, "Destroy"},
    {17, "Show"},
    {18, "Hide"},
    {19, "Close"},
    {20, "Quit"},
    {21, "ParentChange"},
    {22, "ThreadChange"},
    {23, "FocusAboutToChange"},
    {24, "WindowActivate"},
    {25, "WindowDeactivate"},
    {26, "ShowToParent"},
    {27, "HideToParent"},
    {31, "Wheel"},
    {33, "WindowTitleChange"},
    {34, "WindowIconChange"},
    {35, "ApplicationWindowIconChange"},
    {36, "ApplicationFontChange"},
    {37, "ApplicationLayoutDirectionChange"},
    {38, "ApplicationPaletteChange"},
    {39, "PaletteChange"},
    {40, "Clipboard"},
    {42, "Speech"},
    {43, "MetaCall"},
    {50, "SockAct"},
    {51, "ShortcutOverride"},
    {52, "DeferredDelete"},
    {60, "DragEnter"},
    {61, "DragMove"},
    {62, "DragLeave"},
    {63, "Drop"},
    {64, "DragResponse"},
    {68, "ChildAdded"},
    {69, "ChildPolished"},
    {71, "ChildRemoved"},
    {73, "ShowWindowRequest"},
    {74, "PolishRequest"},
    {75, "Polish"},
    {76, "LayoutRequest"},
    {77, "UpdateRequest"},
    {78, "UpdateLater"},
    {79, "EmbeddingControl"},
    {80, "ActivateControl"},
    {81, "DeactivateControl"},
    {82, "ContextMenu"},
    {83, "InputMethod"},
    {87, "TabletMove"},
    {88, "LocaleChange"},
    {89, "LanguageChange"},
    {90, "LayoutDirectionChange"},
    {91, "Style"},
    {92, "TabletPress"},
    {93, "TabletRelease"},
    {94, "OkRequest"},
    {95, "HelpRequest"},
    {96, "IconDrag"},
    {97, "FontChange"},
    {98, "EnabledChange"},
    {99, "ActivationChange"},
    {100, "StyleChange"},
    {101, "IconTextChange"},
    {102, "ModifiedChange"},
    {103, "WindowBlocked"},
    {104, "WindowUnblocked"},
    {105, "WindowStateChange"},
    {106, "ReadOnlyChange"},
    {109, "MouseTrackingChange"},
    {110, "ToolTip"},
    {111, "WhatsThis"},
    {112, "StatusTip"},
    {113, "ActionChanged"},
    {114, "ActionAdded"},
    {115, "ActionRemoved"},
    {116, "FileOpen"},
    {117, "Shortcut"},
    {118, "WhatsThisClicked"},
    {120, "ToolBarChange"},
    {121, "ApplicationActivate"},
    {122, "ApplicationDeactivate"},
    {123, "QueryWhatsThis"},
    {124, "EnterWhatsThisMode"},
    {125, "LeaveWhatsThisMode"},
    {126, "ZOrderChange"},
    {127, "HoverEnter"},
    {128, "HoverLeave"},
    {129, "HoverMove"},
    {131, "ParentAboutToChange"},
    {132, "WinEventAct"},
    {152, "AcceptDropsChange"},
    {154, "ZeroTimerEvent"},
    {155, "GraphicsSceneMouseMove"},
    {156, "GraphicsSceneMousePress"},
    {157, "GraphicsSceneMouseRelease"},
    {158, "GraphicsSceneMouseDoubleClick"},
    {159, "GraphicsSceneContextMenu"},
    {160, "GraphicsSceneHoverEnter"},
    {161, "GraphicsSceneHoverMove"},
    {162, "GraphicsSceneHoverLeave"},
    {163, "GraphicsSceneHelp"},
    {164, "GraphicsSceneDragEnter"},
    {165, "GraphicsSceneDragMove"},
    {166, "GraphicsSceneDragLeave"},
    {167, "GraphicsSceneDrop"},
    {168, "GraphicsSceneWheel"},
    {169, "KeyboardLayoutChange"},
    {170, "DynamicPropertyChange"},
    {171, "TabletEnterProximity"},
    {172, "TabletLeaveProximity"},
    {173, "NonClientAreaMouseMove"},
    {174, "NonClientAreaMouseButtonPress"},
    {175, "NonClientAreaMouseButtonRelease"},
    {176, "NonClientAreaMouseButtonDblClick"},
    {177, "MacSizeChange"},
    {178, "ContentsRectChange"},
    {179, "MacGLWindowChange"},
    {180, "FutureCallOut"},
    {181, "GraphicsSceneResize"},
    {182, "GraphicsSceneMove"},
    {183, "CursorChange"},
    {184, "ToolTipChange"},
    {185, "NetworkReplyUpdated"},
    {186, "GrabMouse"},
    {187, "UngrabMouse"},
    {188, "GrabKeyboard"},
    {189, "UngrabKeyboard"},
    {191, "MacGLClearDrawable"},
    {192, "StateMachineSignal"},
    {193, "StateMachineWrapped"},
    {194, "TouchBegin"},
    {195, "TouchUpdate"},
    {196, "TouchEnd"},
    {197, "NativeGesture"},
    {198, "Gesture"},
    {199, "RequestSoftwareInputPanel"},
    {200, "CloseSoftwareInputPanel"},
    {202, "GestureOverride"},
    {203, "WinIdChange"},
    {204, "ScrollPrepare"},
    {205, "Scroll"},
    {206, "Expose"},
    {207, "InputMethodQuery"},
    {208, "OrientationChange"},
    {209, "TouchCancel"},
    {210, "ThemeChange"},
    {211, "SockClose"},
    {212, "PlatformPanel"},
    {213, "StyleAnimationUpdate"},
    {214, "ApplicationStateChange"},
    {215, "WindowChangeInternal"},
    {216, "ScreenChangeInternal"},
    {217, "PlatformSurface"},
    {218, "Pointer"},
    {1000, "User"},
};

// Looks the number up by binary search and returns nullptr when the table has no row for it.
// Callers have to test the result before making a string of it.
const char* eventName(int type)
{
    const auto* end = std::end(kEventNames);
    // Finds the first row whose type is not below the wanted one, which need not be a match: 28
    // has no row, so the search stops at 31, "Wheel".
    const auto* it =
        std::lower_bound(std::begin(kEventNames), end, type, [](const EventName& e, int t) { return e.type < t; });
    // The end test has to come first, since a number above the last row, such as 1500, leaves
    // nothing to dereference. The equality test then rejects a neighbour like the 31 found for 28.
    return it != end && it->type == type ? it->name : nullptr;
}

// Gives width before height, so a size of 640 by 480 becomes "640,480".
QString sizeText(const QSize& s)
{
    // The inserted numbers cannot contain a % marker, so the chained arg calls fill the places in
    // order.
    return QStringLiteral("%1,%2").arg(s.width()).arg(s.height());
}

// The last two numbers are width and height, not the bottom right corner: a 100 by 50 rectangle at
// (10,20) reads "10,20,100,50".
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Takes the floating-point type so that integer points can use it too, through Qt's implicit
// conversion from QPoint.
QString pointText(const QPointF& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

} // namespace

// Three outcomes: above 1000 the fixed text for custom events, then the name from the table, then
// a fallback for numbers in the gaps. So 5 gives "MouseMove", 1000 gives "User", 1001 gives
// "Q-X-Event" and 28 gives "Q-Other-Event".
QString XTools::qEventToString(QEvent::Type type)
{
    const int t = static_cast<int>(type);
    // The comparison is strict because 1000 itself has a row in the table and should reach the
    // lookup.
    if (t > 1000)
        return QStringLiteral("Q-X-Event");
    if (const char* name = eventName(t))
        return QString::fromLatin1(name);
    return QStringLiteral("Q-Other-Event");
}

// Adds only the null case; the naming is left to the overload for the type.
QString XTools::qEventToString(const QEvent* event)
{
    if (!event)
        return QStringLiteral("QEvent==nullptr");
    return qEventToString(event->type());
}

// Puts the number behind the name, as in "MouseMove (5)". That keeps events apart which share a
// fallback text, for example two custom types that both read "Q-X-Event".
QString XTools::toString(const QEvent* event)
{
    if (!event)
        return QStringLiteral("QEvent==nullptr");
    return xprintF("$ ($)", qEventToString(event->type()), static_cast<int>(event->type()));
}

// Returns a reference to the one shared map, not a copy, so a change made by a caller is seen by
// later callers.
std::map<QEvent::Type, QString>& XTools::qevent_map_info()
{
    static std::map<QEvent::Type, QString> map;
    // Filling depends on the map being empty, so the table is copied on the first call and again
    // only if a caller has cleared the map.
    if (map.empty()) {
        for (const EventName& e : kEventNames) {
            // Type 0, "None", is left out of the map, although eventName does find it. The map
            // therefore has one entry fewer than the table.
            if (e.type != 0)
                map.emplace(static_cast<QEvent::Type>(e.type), QString::fromLatin1(e.name));
        }
    }
    return map;
}

// Logs the size first and then the entries four columns deeper. They come in ascending order of
// event number, since the map is ordered by its key.
void XTools::show_qevent_map(unsigned int indent)
{
    const auto& map = qevent_map_info();
    logDebug(indent, "XTools::show_qevent_map, size:$", static_cast<unsigned long long>(map.size()));
    for (const auto& entry : map)
        logDebug(indent + 4, "XTools::show_qevent_map, [$] = '$'", static_cast<int>(entry.first), entry.second);
}

// The alpha value is printed separately because QColor::name() gives only "#rrggbb". Opaque red
// becomes "(255, 0, 0, [255]) - #ff0000".
QString XTools::colorAsString(const QColor& c)
{
    return xprintF("($, $, $, [$]) - $", c.red(), c.green(), c.blue(), c.alpha(), c.name());
}

// Qt reports -1 for the size unit a font was not set up with, so one of pointSize and pixelSize
// normally reads -1.
QString XTools::fontAsString(const QFont& f)
{
    // Indexed by the numeric value of QFont::StyleHint, so the order of the entries matters.
    static const char* const kHints[] = {"Helvectica", "Times",   "Courier",   "OldEnglish", "System",
                                         "AnyStyle",   "Cursive", "Monospace", "Fantasy"};
    const int hint = static_cast<int>(f.styleHint());
    // The range test matches the nine entries above; change both together. A hint outside 0 to 8
    // leaves the name empty instead of reading past the array.
    const QString hintName = hint >= 0 && hint < 9 ? QString::fromLatin1(kHints[hint]) : QString();
    return xprintF("(family:'$', styleHint:$, pointSize:$, pixelSize:$)", f.family(), hintName, f.pointSizeF(),
                   f.pixelSize());
}

QString XTools::Vector2D_as_string(const QVector2D& v)
{
    // The components are floats, and widening them to double loses nothing.
    return xprintF("($, $)", static_cast<double>(v.x()), static_cast<double>(v.y()));
}

QString XTools::Vector3D_as_string(const QVector3D& v)
{
    return xprintF("($, $, $)", static_cast<double>(v.x()), static_cast<double>(v.y()), static_cast<double>(v.z()));
}

// The integer end points convert to QPointF for pointText, so the line from (0,0) to (10,5) reads
// "(0,0 <-> 10,5)".
QString XTools::lineAsString(const QLine& l)
{
    return xprintF("($ <-> $)", pointText(l.p1()), pointText(l.p2()));
}

QString XTools::lineFAsString(const QLineF& l)
{
    return xprintF("($ <-> $)", pointText(l.p1()), pointText(l.p2()));
}

QString XTools::marginAsString(const QMargins& m)
{
    return xprintF("$,$,$,$", m.left(), m.top(), m.bottom(), m.right());
}

// Separates a null icon from one that exists but lists no sizes. An icon with two sizes reads like
// "{ (16,16), (32,32) }".
QString XTools::iconToString(const QIcon& icon)
{
    if (icon.isNull())
        return QStringLiteral("isNull");
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return QStringLiteral("availableSizes().isEmpty()");
    QStringList parts;
    for (const QSize& s : sizes)
        parts << QStringLiteral("(") + sizeText(s) + QStringLiteral(")");
    return QStringLiteral("{ ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

// The size is in image pixels, not divided by the pixel ratio: 200,100 at ratio 2 covers 100 by 50
// logical pixels.
QString XTools::imageToString(const QImage& img)
{
    return xprintF("{ size:$, depth:$ bits, pixel ratio:$ }", sizeText(img.size()), img.depth(),
                   img.devicePixelRatio());
}

QString XTools::pixmapToString(const QPixmap& pix)
{
    return xprintF("{ size:$, depth:$ bits, pixel ratio:$ }", sizeText(pix.size()), pix.depth(),
                   pix.devicePixelRatio());
}

// Only queries the buffer, so the read position is the same afterwards.
QString XTools::bufferToString(const QBuffer& buffer)
{
    return xprintF("(sz:$, posMemory:$, canReadLine:$, atEnd:$)", format1000(buffer.size()), format1000(buffer.pos()),
                   buffer.canReadLine() ? "true" : "false", buffer.atEnd() ? "true" : "false");
}

// Refresh rate and physical size are cut to whole numbers, not rounded: 59.94 Hz shows as 59. The
// virtual values describe the whole desktop this screen belongs to, which can span several
// screens.
QString XTools::screenToString(const QScreen& screen)
{
    const QSizeF phys = screen.physicalSize();
    return xprintF("{ sz:$, zur:$, refresh:$, phys-sz:$x$ mm, virt-sz:$, virt zur:$ }", sizeText(screen.size()),
                   rectText(screen.geometry()), static_cast<int>(screen.refreshRate()), static_cast<int>(phys.width()),
                   static_cast<int>(phys.height()), sizeText(screen.virtualSize()), rectText(screen.virtualGeometry()));
}

// Elements are joined without quoting, so the text is for reading and not for splitting again: the
// lists {"a,b"} and {"a","b"} both give "(a,b)". An empty list gives "()".
QString XTools::stringListAsString(const QStringList& list)
{
    return QStringLiteral("(") + list.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString XTools::stringVectorAsString(const std::vector<QString>& list)
{
    return stringListAsString(QStringList(list.begin(), list.end()));
}

// The short form keeps what follows the last slash: "America/Argentina/Buenos_Aires" becomes
// "Buenos_Aires". An id without a slash, such as "UTC", comes back whole.
QString XTools::timeZoneAsString(const QTimeZone& zone, bool shortForm)
{
    const QString id = QString::fromUtf8(zone.id());
    if (!shortForm)
        return id;
    const int slash = id.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? id : id.mid(slash + 1);
}

QString XTools::toString(const QObject* obj)
{
    if (!obj)
        return QStringLiteral("obj==nullptr");
    // QObject is polymorphic, so typeid on the dereferenced pointer names the actual class and not
    // QObject. This is also why the null test must come first.
    QString s = deMangle(typeid(*obj).name());
    // Drops the namespaces by cutting after the last "::", so "orv::XPanel" becomes "XPanel". The
    // object name, if there is one, follows after an @.
    const int sep = s.lastIndexOf(QStringLiteral("::"));
    if (sep >= 0)
        s = s.mid(sep + 2);
    if (!obj->objectName().isEmpty())
        s += QLatin1Char('@') + obj->objectName();
    return s;
}

// Tries the known classes one after the other and lets the first match describe itself. The order
// counts for a class that would match more than one cast.
QString XTools::widgetInfo(const QWidget* w)
{
    if (!w)
        return QStringLiteral("widget==nullptr");
    if (auto* panel = dynamic_cast<const XPanel*>(w))
        return const_cast<XPanel*>(panel)->toString();
    if (auto* splitter = dynamic_cast<const XSplitter*>(w))
        return splitter->toString();
    if (auto* button = dynamic_cast<const XButton*>(w))
        return const_cast<XButton*>(button)->toString();
    if (auto* label = dynamic_cast<const XLabel*>(w))
        return const_cast<XLabel*>(label)->toString();
    return QStringLiteral("widget");
}

// The case numbers are the values of Qt::ItemDataRole. Only the first user role has a name; a
// model's further roles show their number, for example "UNKNOWN-ROLE:257".
QString XTools::role_to_string(int role)
{
    switch (role) {
    case 0:
        return QStringLiteral("DisplayRole");
    case 1:
        return QStringLiteral("DecorationRole");
    case 2:
        return QStringLiteral("EditRole");
    case 3:
        return QStringLiteral("ToolTipRole");
    case 4:
        return QStringLiteral("StatusTipRole");
    case 5:
        return QStringLiteral("WhatsThisRole");
    case 6:
        return QStringLiteral("FontRole");
    case 7:
        return QStringLiteral("TextAlignmentRole");
    case 8:
        return QStringLiteral("BackgroundRole");
    case 9:
        return QStringLiteral("TextColorRole");
    case 10:
        return QStringLiteral("CheckStateRole");
    case 11:
        return QStringLiteral("AccessibleTextRole");
    case 12:
        return QStringLiteral("AccessibleDescriptionRole");
    case 13:
        return QStringLiteral("SizeHintRole");
    case 14:
        return QStringLiteral("InitialSortOrderRole");
    case 27:
        return QStringLiteral("DisplayPropertyRole");
    case 28:
        return QStringLiteral("DecorationPropertyRole");
    case 29:
        return QStringLiteral("ToolTipPropertyRole");
    case 30:
        return QStringLiteral("StatusTipPropertyRole");
    case 31:
        return QStringLiteral("WhatsThisPropertyRole");
    case 256:
        return QStringLiteral("UserRole");
    default:
        return xprintF("UNKNOWN-ROLE:$", role);
    }
}

QString XTools::drop_action_to_string(Qt::DropAction action)
{
    // Switching on the int value lets the labels be plain numbers. A combination of flags such as
    // copy with move, 1 | 2 = 3, matches no label and ends in the default.
    switch (static_cast<int>(action)) {
    case 0:
        return QStringLiteral("IgnoreAction");
    case 1:
        return QStringLiteral("CopyAction");
    case 2:
        return QStringLiteral("MoveAction");
    case 4:
        return QStringLiteral("LinkAction");
    case 255:
        return QStringLiteral("ActionMask");
    case 0x8002:
        return QStringLiteral("TargetMoveAction");
    default:
        return QStringLiteral("unknown action");
    }
}

} // namespace orv
