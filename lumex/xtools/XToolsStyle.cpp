/*
 * Reads and changes the look of widgets, and turns colours and variants into text for XNode
 * attributes and back. The font setters share one path: each checks its widget, then hands
 * applyFont a function that makes the new font from the old one, and applyFont decides which
 * widgets get it. Button and combo box styling meets in buttonStyleSheet. Stored colours are read
 * through colorFromString, on which the variant functions also rely. loadGUIFonts and the style
 * chosen in setDarkStyle affect the whole application, not one widget.
 */
#include <orv/lumex/XTools.h>

#include <orv/ErrorHandling.h>
#include <orv/Log.h>
#include <orv/TimeTools.h>
#include <orv/StringTools.h>
#include <orv/XNode.h>
#include <orv/XPrint.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XLineEdit.h>
#include <orv/lumex/XModal.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>

#include <cstdio>

namespace orv {

namespace {

// The built-in monospaced set: the DejaVu Sans Mono faces of the fonts-dejavu-core package.
const char* const kFontResources[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf"};
// the family those files hold
const char* const kFontResourcesFamily = "DejaVu Sans Mono";

QWidget* requireWidget(QWidget* w, const char* file, int line, const char* text)
{
    if (!w)
        nullPointerHandling(file, line, QString::fromLatin1(text));
    return w;
}

// A font of the current font's family, size and weight; other properties are not carried over.
QFont baseFont(const QFont& cur)
{
    QFont f(cur.family());
    // A QFont is sized in pixels or in points, and the unit not in use reads as -1. With neither
    // above 0 the new font keeps its default size.
    if (cur.pixelSize() > 0)
        f.setPixelSize(cur.pixelSize());
    else if (cur.pointSizeF() > 0)
        f.setPointSizeF(cur.pointSizeF());
    f.setWeight(cur.weight());
    // Changing size or weight therefore also takes italics away; setFontItalic turns them on after
    // this call.
    f.setItalic(false);
    return f;
}

// Sets the font made from each widget's own font; a framework panel, when asked, passes it on to
// every descendant, each once.
void applyFont(QWidget* w, bool recursive, const std::function<QFont(const QFont&)>& make)
{
    if (!recursive || !dynamic_cast<XPanel*>(w)) {
        w->setFont(make(w->font()));
        return;
    }
    // all new fonts come from the fonts as they were: a font a child inherits from a changed
    // parent must not be changed a second time
    QList<QWidget*> widgets = w->findChildren<QWidget*>();
    widgets.prepend(w);
    // Take a panel and its child, both at weight 50, and a change of +10: both get 60. Were the
    // child's font read after the panel was set, it could already be 60 and end at 70.
    std::vector<QFont> fonts;
    fonts.reserve(size_t(widgets.size()));
    for (QWidget* x : widgets)
        fonts.push_back(make(x->font()));
    for (int i = 0; i < widgets.size(); ++i)
        widgets[i]->setFont(fonts[size_t(i)]);
}

} // namespace

// Takes the first font that Qt resolves to a fixed-pitch face: the system's fixed font, then three
// named families, then the installed ones. If none fits, the system's font comes back although it
// may be proportional. Each result carries the Monospace hint, which is what isMonoFont looks at.
// pixelSize must be above 0, as QFont refuses other sizes.
QFont XTools::getMonoFont(int pixelSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    f.setPixelSize(pixelSize);
    // QFont holds only the request; QFontInfo describes the font Qt really picked, so the test
    // goes through it.
    if (QFontInfo(f).fixedPitch())
        return f;
    // some platforms (offscreen among them) name a proportional font as the fixed one, and fontconfig's
    // "monospace" may be a family Qt does not take as fixed (Noto Sans Mono): then the first family Qt
    // reports fixed, the named ones first
    auto fixed = [pixelSize](const QString& family, QFont* out) {
        QFont mono(family);
        mono.setStyleHint(QFont::Monospace, QFont::PreferDefault);
        mono.setFixedPitch(true);
        mono.setPixelSize(pixelSize);
        if (!QFontInfo(mono).fixedPitch())
            return false;
        *out = mono;
        return true;
    };
    QFont mono;
    for (const char* family : {"monospace", "DejaVu Sans Mono", "Liberation Mono"}) {
        if (fixed(QString::fromLatin1(family), &mono))
            return mono;
    }
    const QFontDatabase database;
    for (const QString& family : database.families()) {
        if (database.isFixedPitch(family) && fixed(family, &mono))
            return mono;
    }
    return f;
}

bool XTools::isMonoFont(const QFont& f)
{
    // Tests the requested hint, not the face in use: a fixed-pitch font set without the Monospace
    // hint gives false.
    return f.styleHint() == QFont::Monospace;
}

bool XTools::isMonoFont(const QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    return isMonoFont(w->font());
}

// The number comes without its unit: a font of 10 points gives 10, and one of 14 pixels gives 14,
// since its point size reads as -1. def is for a font that reports neither.
int XTools::fontSize(const QWidget* w, int def)
{
    if (!w) {
        std::printf("XTools::fontSize, widget == nullptr!!!\n");
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    }
    const QFont f = w->font();
    if (f.pointSize() > 0)
        return f.pointSize();
    if (f.pixelSize() > 0)
        return f.pixelSize();
    return def;
}

int XTools::fontWeight(const QWidget* w)
{
    if (!w)
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    return w->font().weight();
}

// Keeps the unit each widget already uses: with size 14, a font set in pixels gets 14 pixels and
// one set in points gets 14 points.
void XTools::setFontSize(QWidget* w, int size, bool recursive)
{
    if (!w) {
        std::printf("XTools::setFontSize, widget == nullptr!!!\n");
        ORV_FATAL_NULL(QStringLiteral("widget == NULL"));
    }
    applyFont(w, recursive, [size](const QFont& cur) {
        QFont f = baseFont(cur);
        if (cur.pixelSize() > 0)
            f.setPixelSize(size);
        else
            f.setPointSize(size);
        return f;
    });
}

void XTools::setFontWeight(QWidget* w, int weight, bool recursive)
{
    requireWidget(w, __FILE__, __LINE__, "widget == NULL");
    applyFont(w, recursive, [weight](const QFont& cur) {
        QFont f = baseFont(cur);
        f.setWeight(qBound(0, weight, 99));
        return f;
    });
}

void XTools::setFontWeightBold(QWidget* w, bool recursive)
{
    setFontWeight(w, QFont::Bold, recursive);
}

void XTools::setFontWeightNormal(QWidget* w, bool recursive)
{
    setFontWeight(w, QFont::Normal, recursive);
}

// Each widget moves from its own weight, so differences within a panel stay until a limit is
// reached: with delta 30, 50 becomes 80 but 75 becomes 99.
void XTools::addFontWeight(QWidget* w, int delta, bool recursive)
{
    requireWidget(w, __FILE__, __LINE__, "widgetParent == NULL");
    applyFont(w, recursive, [delta](const QFont& cur) {
        QFont f = baseFont(cur);
        // Qt 5 weights lie in 0..99
        f.setWeight(qBound(0, cur.weight() + delta, 99));
        return f;
    });
}

void XTools::setFontItalic(QWidget* w, bool recursive)
{
    requireWidget(w, __FILE__, __LINE__, "widget == NULL");
    applyFont(w, recursive, [](const QFont& cur) {
        QFont f = baseFont(cur);
        f.setItalic(true);
        return f;
    });
}

// Ignores the old fonts and gives the same one to each widget reached. A w that is not an XPanel
// is set alone, because applyFont descends only into panels.
void XTools::setFontRecursive(QWidget* w, const QFont& font)
{
    requireWidget(w, __FILE__, __LINE__, "widget == NULL");
    applyFont(w, true, [&font](const QFont&) { return font; });
}

QFont XTools::get_font_resized(const QFont& cur, int delta)
{
    QFont f(cur.family());
    f.setWeight(cur.weight());
    f.setItalic(false);
    // The limit looks at the old size, not the new one: with delta 4, 60 pixels become 64 and 63
    // become 67, while 64 stay 64. From 64 up a negative delta has no effect either. Point sizes
    // have no such limit.
    if (cur.pixelSize() > 0)
        f.setPixelSize(cur.pixelSize() < 64 ? cur.pixelSize() + delta : cur.pixelSize());
    else
        f.setPointSizeF(cur.pointSizeF() + delta);
    return f;
}

QString XTools::builtInMonoFamily()
{
    return QString::fromLatin1(kFontResourcesFamily);
}

// Fonts the application added earlier are removed first, then the given files are added, or the
// built-in set if files is empty. A file that fails is logged and skipped; the result counts those
// that loaded. The application font is set to family even when the result is 0, and Qt then
// substitutes another font if that family is missing.
int XTools::loadGUIFonts(const QString& family, int pointSize, bool antialias, const std::vector<QString>& files)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<QString> list = files;
    if (list.empty()) {
        for (const char* res : kFontResources)
            list.emplace_back(QString::fromLatin1(res));
    }
    QFontDatabase::removeAllApplicationFonts();
    int loaded = 0;
    for (const QString& file : list) {
        if (QFontDatabase::addApplicationFont(file) < 0) {
            logDebug("loadTTF: QFontDatabase::addApplicationFont: Can not load the font '$'", file);
            continue;
        }
        ++loaded;
        if (isDebug())
            logDebug("added '$'", file);
    }
    logDebug("XTools::loadGUIFonts, '$', $ fonts loaded in $ sec", family, static_cast<int>(list.size()),
             formatMicrosecond_as_Sec(static_cast<unsigned long long>(timer.nsecsElapsed() / 1000)));
    QFont f(family, pointSize);
    f.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    QApplication::setFont(f);
    return loaded;
}

QString XTools::colorToString(const QColor& c)
{
    return c.name();
}

QColor XTools::colorFromString(const QString& text)
{
    bool ok = false;
    // Decimal digits are a packed colour: 255 is 0x0000FF, blue, and 16711680 is 0xFF0000, red.
    // The top byte is dropped and replaced by full opacity. Other text, such as #ff0000 or red,
    // goes to QColor, which is invalid if it cannot read it.
    const uint rgb = text.trimmed().toUInt(&ok, 10);
    if (ok)
        return QColor(QRgb(0xFF000000u | (rgb & 0xFFFFFFu)));
    return QColor(text.trimmed());
}

void colorToNode(XNode* n, const QString& key, const QColor& c)
{
    if (!n)
        ORV_FATAL_NULL(QStringLiteral("n == NULL"));
    // The name has the form #rrggbb, so alpha is not stored and the colour reads back opaque.
    n->setString(key, c.name());
}

QColor colorFromNode(XNode* n, const QString& key, const QColor& def)
{
    if (!n)
        ORV_FATAL_NULL(QStringLiteral("n == NULL"));
    // Only a missing attribute yields def; a stored text that names no colour comes back as an
    // invalid QColor.
    if (!n->hasAttribute(key)) {
        std::printf("::colorFromNode - color '%s' not found\n", key.toUtf8().constData());
        return def;
    }
    return XTools::colorFromString(n->getString(key));
}

QColor XTools::backgroundColor(const QWidget* w)
{
    if (!w) {
        logWarning("orv::backgroundColor, w == null ?");
        return QColor(Qt::gray);
    }
    return w->palette().color(QPalette::Text);
}

// The first cast that fits wins, so a derived class must be asked before its base: QLabel inherits
// QFrame and would be reported as QFrame if the two were swapped. A widget that fits no entry
// gives QWidget; only null gives an empty string.
QString XTools::get_first_QType_from_XType(QWidget* w)
{
    if (!w)
        return QString();
    if (qobject_cast<QLabel*>(w))
        return QStringLiteral("QLabel");
    if (qobject_cast<QFrame*>(w))
        return QStringLiteral("QFrame");
    if (qobject_cast<QDialog*>(w))
        return QStringLiteral("QDialog");
    if (qobject_cast<QMainWindow*>(w))
        return QStringLiteral("QMainWindow");
    if (qobject_cast<QPushButton*>(w))
        return QStringLiteral("QPushButton");
    if (qobject_cast<QComboBox*>(w))
        return QStringLiteral("QComboBox");
    if (qobject_cast<QCheckBox*>(w))
        return QStringLiteral("QCheckBox");
    if (qobject_cast<QRadioButton*>(w))
        return QStringLiteral("QRadioButton");
    if (qobject_cast<QTabWidget*>(w))
        return QStringLiteral("QTabWidget");
    if (qobject_cast<QMenu*>(w))
        return QStringLiteral("QMenu");
    if (qobject_cast<QStatusBar*>(w))
        return QStringLiteral("QStatusBar");
    if (qobject_cast<QLineEdit*>(w))
        return QStringLiteral("QLineEdit");
    if (qobject_cast<QSlider*>(w))
        return QStringLiteral("QSlider");
    if (qobject_cast<QOpenGLWidget*>(w))
        return QStringLiteral("QOpenGLWidget");
    return QStringLiteral("QWidget");
}

void XTools::setBackgroundColor(QWidget* w, const QString& colorName)
{
    if (!w) {
        logError("XTools::setBackgroundColor, widget == nullptr");
        return;
    }
    const QString type = get_first_QType_from_XType(w);
    if (type.isEmpty())
        return;
    // Gives text such as .QLabel{background-color:#ff0000;} and replaces the widget's whole style
    // sheet with it, so rules set on it before are lost.
    w->setStyleSheet(xprintF(".${background-color:$;}", type, colorName));
}

void XTools::setBackgroundColor(QWidget* w, const QColor& color)
{
    setBackgroundColor(w, color.name());
}

bool XTools::isOrvStyleDark()
{
    return KernelGUI::isOrvStyleDark();
}

QString XTools::setDarkStyle(QWidget* w)
{
    // Fusion is set for the whole application, the sheet on w alone. With a null w the caller can
    // apply the returned text itself; if that text is empty, w keeps its old sheet.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    const QString sheet = readFromAsciiFile(QStringLiteral(":/res/style/qdarkstyle/qdarkstyle.qss"));
    if (!sheet.isEmpty() && w)
        w->setStyleSheet(sheet);
    return sheet;
}

QString XTools::buttonStyleSheet(const QString& selector, const QColor& c1, const QColor& c2, const QColor& c3,
                                 const QColor& c4)
{
    // Rule order counts, since of two matching rules with equally many states the later one wins:
    // hovered and checked takes c2 over c1. Pressed and checked needs its own two-state rule to
    // get c3, because the last rule would otherwise beat the plain pressed one and give c4.
    return selector + QStringLiteral(" {") + QStringLiteral("}")
           + xprintF(":hover:!pressed{background-color:$}", c1.name())
           + xprintF(":hover:checked{background-color:$}", c2.name())
           + xprintF(":pressed { background-color:$}", c3.name())
           + xprintF(":pressed:checked { background-color:$}", c3.name())
           + xprintF(":checked {background-color:$}", c4.name());
}

// ---------------------------------------------------------------- variants

QString variantToString(const QVariant& v)
{
    if (v.type() == QVariant::Color)
        return v.value<QColor>().name();
    return v.toString();
}

void variantToNode(XNode* n, const QString& key, const QVariant& v)
{
    if (!n)
        ORV_FATAL_NULL(QStringLiteral("n == NULL"));
    n->setString(key, variantToString(v));
}

// An invalid variant is the one sign of failure, also for a colour that cannot be read, so callers
// need to test only isValid(). Strings pass unchanged, even empty ones. Read as an int, 42 gives
// 42 and abc gives an invalid variant.
QVariant variantFromString(const QString& text, QVariant::Type type)
{
    if (type == QVariant::Invalid)
        return QVariant();
    if (type == QVariant::String)
        return QVariant(text);
    if (type == QVariant::Color) {
        const QColor c = XTools::colorFromString(text);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    QVariant v(text);
    // a text that does not convert gives an invalid variant, never a made-up value
    if (!v.convert(static_cast<int>(type)))
        return QVariant();
    return v;
}

// The type of def decides how the stored text is read: with an int def of 5, the text 42 gives 42
// and abc gives 5. An invalid def has no type to convert to and is returned even if the key is
// there.
QVariant variantFromNode(XNode* n, const QString& key, const QVariant& def)
{
    if (!n || !n->hasAttribute(key))
        return def;
    const QVariant v = variantFromString(n->getString(key), def.type());
    return v.isValid() ? v : def;
}

} // namespace orv

namespace orv {

void XTools::setXButton_Style(QPushButton* bt, const QColor& c1, const QColor& c2, const QColor& c3, const QColor& c4)
{
    if (!bt)
        ORV_FATAL_NULL(QStringLiteral("bt == NULL"));
    bt->setStyleSheet(buttonStyleSheet(QStringLiteral("QPushButton"), c1, c2, c3, c4));
}

void XTools::setXComboBox_Style(QComboBox* combo, const QColor& c1, const QColor& c2, const QColor& c3,
                                const QColor& c4)
{
    if (!combo)
        ORV_FATAL_NULL(QStringLiteral("combo == NULL"));
    combo->setStyleSheet(buttonStyleSheet(QStringLiteral("QComboBox"), c1, c2, c3, c4));
}

bool XTools::getTheColor(const QColor& initial, QColor& out, QWidget* parent)
{
    XModal<QColorDialog> dialog(initial, parent);
    // Acceptance alone is not enough: parent may be destroyed while the dialog runs and take it
    // along, so alive() is asked before the colour is read. When false is returned, out keeps its
    // value.
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return false;
    out = dialog->selectedColor();
    return true;
}

void XTools::flash_combobox_editable(QComboBox* comboBox, unsigned int ms)
{
    if (!comboBox) {
        logError("XTools::flash_combobox_editable, comboBox == nullptr");
        return;
    }
    if (!comboBox->isEditable() || !comboBox->lineEdit()) {
        logError("XTools::flash_combobox_editable, !comboBox->isEditable()");
        return;
    }
    // An XLineEdit brings its own error flash; another line edit is flashed from here, in colours
    // that suit the dark or light style.
    if (auto* edit = dynamic_cast<XLineEdit*>(comboBox->lineEdit())) {
        edit->flash_error_input(ms);
        return;
    }
    const bool dark = isOrvStyleDark();
    flash_widget(comboBox->lineEdit(), dark ? QColor(Qt::darkRed) : QColor(Qt::red),
                 dark ? QColor(QStringLiteral("#1d2125")) : QColor(Qt::white), ms);
}

void XTools::setXButtonsStyle(XPanel* panel, bool recursive, const QColor& c1, const QColor& c2, const QColor& c3,
                              const QColor& c4)
{
    if (!panel)
        ORV_FATAL_NULL(QStringLiteral("panButtons == NULL"));
    // the fixed look; the colours are handed on to nested panels only
    const QColor hover(Qt::green);
    const QColor hoverChecked(253, 106, 2, 255);
    const QColor pressed(Qt::yellow);
    const QColor checked(Qt::red);
    for (int i = 0; i < panel->countChildren(); ++i) {
        QWidget* child = panel->widgetAt(i);
        // A child that is none of the three kinds, or null, fails each cast and is left alone. A
        // nested panel is entered only when recursive is set, and the call passes true on, so the
        // whole depth is covered.
        if (auto* button = dynamic_cast<XButton*>(child))
            setXButton_Style(button, hover, hoverChecked, pressed, checked);
        else if (auto* combo = dynamic_cast<XComboBox*>(child))
            setXComboBox_Style(combo, hover, hoverChecked, pressed, checked);
        else if (auto* sub = dynamic_cast<XPanel*>(child); sub && recursive)
            setXButtonsStyle(sub, true, c1, c2, c3, c4);
    }
}

} // namespace orv
