#ifndef ORV_LUMEX_XBROWSER_H
#define ORV_LUMEX_XBROWSER_H

#include <orv/XEventListener.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QContextMenuEvent;

namespace orv {

// Read-only HTML view of resource pages with its own link handling: resource links load the
// page (with variables replaced), missing pages show a "404" page, web links go to the desktop.
class ORV_LUMEX_EXPORT XBrowser : public QTextBrowser, public XEventPropagation<XBrowser>
{
public:
    // a link followed: the page before and the page now
    struct SurfItem
    {
        QString previous;
        QString current;
    };

    using ReplaceVar = std::function<QString(const QString&)>;
    using UrlSpecialTreatment = std::function<bool(QString)>;
    using FileNotFound = std::function<QString(const QString&)>;

    XBrowser();
    ~XBrowser() override;

    // shows a resource page (":/..."), optionally with the page's folder as base URL
    void setResourceHTML(const QString& file, bool setBase);
    void set_Base_FromHTML(const QString& file);
    void setBase(const QString& url);
    void setDocMargin(int pixels);

    void setReplaceVar(ReplaceVar fn) { fnReplaceVar = std::move(fn); }
    ReplaceVar replaceVar() const { return fnReplaceVar; }
    void setUrlSpecialTreatment(UrlSpecialTreatment fn) { fnUrlSpecialTreatment = std::move(fn); }
    UrlSpecialTreatment urlSpecialTreatment() const { return fnUrlSpecialTreatment; }
    // an empty function is refused: the browser always has a page for a missing file
    void setFileNotFound(FileNotFound fn);
    void showFileNotFound(const QString& name);

    QString currentHtmlTitle() const;
    QUrl get_url_roll_over(QPoint point);
    QString currentPage() const { return strCurrent; }
    QString previousPage() const { return strPrevious; }

    // OrvVersion, BuildTimeStamp, CurrentDate, environment variables, #ENV, #CSS; else the name
    static QString standardVariableReplacement(const QString& name);
    // the built-in "404" page for a missing file name (the name is HTML-escaped)
    static QString standardFileNotFound(const QString& name);
    // swaps "href" and "href2" of every <link> element (dark style sheets)
    static QString replaceStyleSheet(const QString& html);

    XEventListener<std::function<void(QContextMenuEvent*)>> listenerContextMenu;
    XEventListener<std::function<void(const QString&)>> listenerPath;
    XEventListener<std::function<void(const SurfItem&)>> listenerSurf;

protected:
    void anchorClicked(const QUrl& url);

    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QString preparePage(QString text) const;

    ReplaceVar fnReplaceVar;
    UrlSpecialTreatment fnUrlSpecialTreatment;
    QString strPrevious;
    QString strCurrent;
    QUrl urlRollOver;
    FileNotFound fnFileNotFound;
};

} // namespace orv

#endif
