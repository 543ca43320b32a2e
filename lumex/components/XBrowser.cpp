/*
 * Shows HTML pages from Qt resources or files in a text browser and follows the links in them. A
 * page text is read, its variables are filled in and, for the dark style, the two style sheets
 * named by a link element are exchanged before display. A click on a resource link or a relative
 * link loads the next page and informs the path and surf listeners, while web links go to
 * XTools::openUrl. The methods share strCurrent: relative links are resolved against its folder,
 * so it has to name the page on display.
 */
#include <orv/lumex/XBrowser.h>

#include <orv/EnvTools.h>
#include <orv/ErrorHandling.h>
#include <orv/FileTools.h>
#include <orv/Log.h>
#include <orv/OrvVersion.h>
#include <orv/QtTextForms.h>
#include <orv/XNode.h>
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/XTools.h>

#include <QContextMenuEvent>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>
#include <memory>

namespace orv {

namespace {

// The single $ is the slot that standardFileNotFound fills with the escaped name.
const char* const pageNotFound = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
                                 "<html>\n<head>\n"
                                 "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\n"
                                 "<title>Orvane-404</title>\n"
                                 "<style type=\"text/css\">\nbody { background-color:red; color:yellow; }\n</style>\n"
                                 "</head>\n<body>\n<br><br><br><br><br><br>\n"
                                 "<center><h1>404 - file not found</h1></center>\n"
                                 "<center><h2>$</h2></center>\n"
                                 "<center></center>\n"
                                 "<center><h3>Have you put in all resources with Qt-resource-compiler ?</h3></center>\n"
                                 "</body>\n</html>\n";

bool isBoldVariable(const QString& name)
{
    static const char* const bold[] = {"PATH", "ORVPATH",  "ORVTESTING", "USERNAME", "QTDIR",
                                       "HOME", "HOMEPATH", "HOMEDRIVE",  "USER"};
    for (const char* b : bold) {
        // An exact, case-sensitive match: PATH is bold, Path is not.
        if (name == QLatin1String(b))
            return true;
    }
    return false;
}

QString environmentTable()
{
    // std::map<QString, ...> orders by UTF-16 code units
    const std::map<QString, QString> env = getEnvironmentMap();
    QString out = QStringLiteral("<table>");
    for (const auto& entry : env) {
        // The quotes belong to the value because the td format below writes style=$ without any.
        const QString style = QLatin1Char('"')
                              + xprintF("font-size:12px;font-weight:$;", isBoldVariable(entry.first) ? 800 : 400)
                              + QLatin1Char('"');
        out += QStringLiteral("<tr>");
        out += xprintF("<td style=$>$</td>", style, entry.first.toHtmlEscaped());
        out += xprintF("<td style=$>$</td>", style, entry.second.toHtmlEscaped());
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>");
    return out;
}

// the element text of one "<link ...>" or null when it does not parse
std::unique_ptr<XNode> parseLink(const QString& text)
{
    // The text is tried as written first. If that yields no node, the final > is exchanged for />
    // and the result is parsed once more.
    std::unique_ptr<XNode> node(XNode::parseString(text));
    // HTML writes <link> as a void element without the closing slash
    if (!node && text.endsWith(QLatin1Char('>')) && !text.endsWith(QLatin1String("/>")))
        node.reset(XNode::parseString(text.left(text.size() - 1) + QStringLiteral("/>")));
    return node;
}

// a page as UTF-8 text; Qt resources (":/...") are read directly, other paths as regular files only
QString readPage(const QString& path)
{
    if (!path.startsWith(QLatin1Char(':')))
        return readAsciiFile(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        logError("XBrowser, resource '$' open problem", path);
        // A null string on failure, which anchorClicked treats as a page that was not found.
        return QString();
    }
    return QString::fromUtf8(f.readAll());
}

QString folderOf(const QString& file)
{
    const int slash = file.lastIndexOf(QLatin1Char('/'));
    // The slash is kept, since resolving a relative name drops whatever follows the last slash of
    // the base. a/b.html gives a/, and b.html gives an empty string.
    return slash < 0 ? QString() : file.left(slash + 1);
}

} // namespace

XBrowser::XBrowser() : QTextBrowser(nullptr), XEventPropagation<XBrowser>(this)
{
    if (XTools::isDebug())
        logDebug("XBrowser::XBrowser");
    fnReplaceVar = &XBrowser::standardVariableReplacement;
    fnFileNotFound = &XBrowser::standardFileNotFound;
    // Inside the lambda the name means XBrowser::anchorClicked, which hides the signal of the same
    // name, so the call handles the click and does not emit again.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { anchorClicked(url); });
    // Qt also emits this with an empty URL when the mouse leaves a link, which clears urlRollOver.
    connect(this, QOverload<const QUrl&>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl& url) { urlRollOver = url; });
    connect(this, &QTextBrowser::sourceChanged, this, [](const QUrl&) {
        if (XTools::isDebug())
            logTest("XBrowser::XBrowser, source changed !");
    });
}

XBrowser::~XBrowser()
{
    if (XTools::isDebug())
        logDebug("XBrowser::~XBrowser");
}

QString XBrowser::preparePage(QString text) const
{
    // Variables come before the style sheet exchange, so a link element that a variable brings in
    // is exchanged too. An empty fnReplaceVar switches the replacement off.
    if (fnReplaceVar && !text.isEmpty())
        text = replace_variables(text, fnReplaceVar);
    if (KernelGUI::isOrvStyleDark())
        text = replaceStyleSheet(text);
    return text;
}

void XBrowser::setResourceHTML(const QString& file, bool setBaseUrl)
{
    if (XTools::isDebug())
        logDebug("XBrowser::setResourceHTML, strFile:'$'", file);
    // Both paths get the new file, so a page set from code has no predecessor, and no path or surf
    // listener fires here.
    strPrevious = file;
    strCurrent = file;
    // The base has to be in place before setHtml, which may already look up style sheets and
    // images by relative names.
    if (setBaseUrl && file.contains(QLatin1Char('/')))
        setBase(folderOf(file));
    setHtml(preparePage(readPage(file)));
}

void XBrowser::set_Base_FromHTML(const QString& file)
{
    if (XTools::isDebug())
        logDebug("XBrowser::set_Base_FromHTML, strFile:'$'", file);
    if (file.contains(QLatin1Char('/')))
        setBase(folderOf(file));
}

void XBrowser::setBase(const QString& url)
{
    document()->setBaseUrl(QUrl(url, QUrl::TolerantMode));
}

void XBrowser::setDocMargin(int pixels)
{
    QTextDocument* doc = document();
    if (!doc) {
        logWarning("XBrowser::setDocMargin, doc == nullptr");
        return;
    }
    doc->setDocumentMargin(pixels);
}

void XBrowser::setFileNotFound(FileNotFound fn)
{
    // An empty function is ignored and the former one stays, because showFileNotFound and
    // anchorClicked call fnFileNotFound without testing it.
    if (fn)
        fnFileNotFound = std::move(fn);
}

// Changes the display but neither strCurrent nor the base URL, so relative links still start from
// the page shown before.
void XBrowser::showFileNotFound(const QString& name)
{
    setHtml(fnFileNotFound(name));
}

QString XBrowser::currentHtmlTitle() const
{
    const QTextDocument* doc = document();
    return doc ? doc->metaInformation(QTextDocument::DocumentTitle) : QString();
}

// The point merely decides whether there is text beneath it: an empty block gives an empty URL.
// The URL itself is not looked up at the point but is the one last reported by the highlighted
// signal.
QUrl XBrowser::get_url_roll_over(QPoint point)
{
    if (!document())
        ORV_FATAL_NULL(QStringLiteral("doc == NULL"));
    const QTextCursor cursor = cursorForPosition(point);
    if (cursor.position() < 0)
        return QUrl();
    const QTextBlock block = document()->findBlock(cursor.position());
    return block.text().isEmpty() ? QUrl() : urlRollOver;
}

// The order of the tests is the precedence: the four fixed names win over environment variables of
// the same name, and the environment wins over #ENV and #CSS. A name that nothing matches comes
// back unchanged, so it stays readable in the page.
QString XBrowser::standardVariableReplacement(const QString& name)
{
    if (name == QLatin1String("OrvVersion"))
        return OrvVersion::getVersion();
    if (name == QLatin1String("BuildTimeStamp"))
        return OrvVersion::getTimestamp_Date();
    // the Qt the program runs with
    if (name == QLatin1String("QT_VERSION"))
        return QString::fromLatin1(qVersion());
    if (name == QLatin1String("CurrentDate")) {
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
        const QDate today = QDate::currentDate();
        const int m = today.month() - 1;
        // An invalid date has month 0, hence index -1, and must not reach the array; March is 3
        // and reads index 2.
        const char* month = (m >= 0 && m < 12) ? months[m] : "???";
        return xprintF("$ $ $", month, today.day(), today.year());
    }
    // outside text: escaped before it becomes part of a page
    const QString env = getEnv(name);
    // A variable that is set but empty counts as unset and falls through to the tests below.
    if (!env.isEmpty())
        return env.toHtmlEscaped();
    if (name == QLatin1String("#ENV"))
        return environmentTable();
    if (name == QLatin1String("#CSS")) {
        // Returned without escaping because it is meant to act as markup in the page.
        const QString css = QStringLiteral("<style>\n") + QStringLiteral("body {\n")
                            + xprintF("background-color:$;\n", "green") + xprintF("font-size:$px;\n", 24)
                            + QStringLiteral("}\n") + QStringLiteral("</style>\n");
        logTest("css:$", css);
        return css;
    }
    return name;
}

QString XBrowser::standardFileNotFound(const QString& name)
{
    // The name is escaped since it may come from a link. A $ within the name stays as it is, as
    // replace does not scan the text it has inserted.
    return QString::fromUtf8(pageNotFound).replace(QLatin1Char('$'), name.toHtmlEscaped());
}

// Copies the page character by character and rewrites the link elements on the way. With href
// a.css and href2 d.css the result has href d.css and href2 a.css. The values are exchanged rather
// than overwritten, so both names survive.
QString XBrowser::replaceStyleSheet(const QString& html)
{
    QString out;
    out.reserve(html.size());
    const int n = html.size();
    int i = 0;
    while (i < n) {
        // Case-sensitive: an element written in capitals is copied unchanged.
        if (!html.midRef(i, 5).startsWith(QLatin1String("<link"))) {
            out += html.at(i++);
            continue;
        }
        const int close = html.indexOf(QLatin1Char('>'), i);
        // Without a closing > the rest of the page is taken as the element.
        const int end = close < 0 ? n : close + 1;
        const QString element = html.mid(i, end - i);
        std::unique_ptr<XNode> node = parseLink(element);
        if (!node) {
            logDebug("XBrowser::replaceStyleSheet, problems with '$'", element);
            // Just the opening character is copied and the scan goes on behind it, so an element
            // that does not parse reaches the output unaltered.
            out += html.at(i++);
            continue;
        }
        const QString href = node->getString(QStringLiteral("href"), QString());
        const QString href2 = node->getString(QStringLiteral("href2"), QString());
        node->setString(QStringLiteral("href"), href2);
        node->setString(QStringLiteral("href2"), href);
        QString text;
        XNode::appendToString(text, *node, 0);
        out += text.trimmed();
        // Continues behind the whole element; the rewritten text is not scanned again.
        i = end;
    }
    return out;
}

void XBrowser::anchorClicked(const QUrl& url)
{
    QString s = url.toString();
    if (XTools::isDebug())
        logTest("XBrowser::XBrowser, anchorClicked, url:$", s);
    if (!s.startsWith(QLatin1String("qrc:")) && !s.startsWith(QLatin1String("http"))) {
        // A relative link is put behind the folder of the current page. With strCurrent
        // :/html/a.html the last slash is at 6, mid(1, 6) gives /html/, and b.html becomes
        // qrc:/html/b.html. If strCurrent has no slash, the link stays as it is.
        const int slash = strCurrent.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) {
            s = strCurrent.mid(1, slash) + s;
            s = (s.startsWith(QLatin1Char('/')) ? QStringLiteral("qrc:") : QStringLiteral("qrc:/")) + s;
        }
    }
    if (s.startsWith(QLatin1String("qrc:"))) {
        // A handler that returns true has dealt with the link: page, paths and listeners are left
        // alone.
        if (fnUrlSpecialTreatment && fnUrlSpecialTreatment(s))
            return;
        // Dropping the first three characters turns qrc:/html/b.html into :/html/b.html, the form
        // QFile expects for resources.
        const QString path = s.mid(3);
        QString text = readPage(path);
        if (!text.isEmpty() && fnReplaceVar)
            text = preparePage(text);
        // An unreadable page and an empty one are not told apart; both show the not-found text.
        if (text.isEmpty()) {
            logError("XBrowser::anchorClicked, sContents.isEmpty()");
            text = fnFileNotFound(path);
        }
        // Takes s and not path, so that the base keeps its qrc: scheme.
        set_Base_FromHTML(s);
        setHtml(text);
        // The old path must be saved before it is overwritten, and both are set before the
        // listeners fire, so a listener already finds the new state.
        strPrevious = strCurrent;
        strCurrent = path;
        listenerPath.fire(path);
        listenerSurf.fire(SurfItem{strPrevious, strCurrent});
        return;
    }
    // only web links leave the program
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        logDebug("XBrowser::anchorClicked, url:'$'", qt::toString(url));
        XTools::openUrl(url);
        return;
    }
    logWarning("XBrowser::anchorClicked, link not opened:'$'", s);
}

bool XBrowser::event(QEvent* e)
{
    // A true result ends the handling here, and QTextBrowser does not get the event.
    if (propagateEvent(e))
        return true;
    return QTextBrowser::event(e);
}

void XBrowser::mousePressEvent(QMouseEvent* e)
{
    if (XTools::isDebug())
        logDebug("XBrowser::mousePressEvent, current title:$", currentHtmlTitle());
    listenerMousePress.fire(XMouseEvent(this, e));
    QTextBrowser::mousePressEvent(e);
}

void XBrowser::mouseReleaseEvent(QMouseEvent* e)
{
    if (XTools::isDebug())
        logDebug("XBrowser::mouseReleaseEvent, current title:$", currentHtmlTitle());
    // Reset ahead of the listeners, so get_url_roll_over gives them an empty URL. The click
    // handling is unaffected, since anchorClicked receives its URL from the signal.
    urlRollOver = QUrl();
    listenerMouseRelease.fire(XMouseEvent(this, e));
    QTextBrowser::mouseReleaseEvent(e);
}

void XBrowser::mouseMoveEvent(QMouseEvent* e)
{
    // Listeners run before the base class updates the highlighted link, so urlRollOver still holds
    // the state of the previous move.
    listenerMouseMove.fire(XMouseEvent(this, e));
    QTextBrowser::mouseMoveEvent(e);
}

void XBrowser::contextMenuEvent(QContextMenuEvent* e)
{
    if (XTools::isDebug())
        logDebug("XBrowser::contextMenuEvent");
    // The standard menu appears just when nobody listens; otherwise the listeners take its place.
    if (listenerContextMenu.isEmpty()) {
        QTextBrowser::contextMenuEvent(e);
        return;
    }
    listenerContextMenu.fire(e);
}

} // namespace orv
