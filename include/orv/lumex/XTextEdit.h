/*
 * Gives Qt's rich-text editor a line-oriented interface, with text() as the joined form and a
 * listener list for Return.
 */
#ifndef ORV_LUMEX_XTEXTEDIT_H
#define ORV_LUMEX_XTEXTEDIT_H

#include <orv/XEventListener.h>
#include <orv/lumex/BaseGuiString.h>
#include <orv/lumex/XEventPropagation.h>
#include <orv/lumex/lumex_export.h>

#include <QString>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace orv {

// A rich-text edit that reports its lines, joined with "\n", when Return is pressed.
class ORV_LUMEX_EXPORT XTextEdit : public QTextEdit, public XEventPropagation<XTextEdit>, public StringSetter<XTextEdit>
{
public:
    XTextEdit(const QString& text, const QString& toolTip);
    ~XTextEdit() override;

    XEventListener<std::function<void(const QString&)>> listenerReturn;

    std::vector<QString> getLines() const;
    QString getLineFeedLines() const;
    // Builds the string anew through getLineFeedLines() on each call, so keep the result when
    // using it repeatedly.
    QString text() const { return getLineFeedLines(); }
    void appendChar(QChar c);
    void appendString(const QString& s);
    bool set_HTML_FromFile(const QString& path);

protected:
    bool updateInGuiThread();
    // Qt delivers events here before handlers such as keyPressEvent(); returning true marks one as
    // handled.
    bool event(QEvent* e) override;
};

} // namespace orv

#endif
