#ifndef TROSKAR_DIAFIRSTMESSAGE_H
#define TROSKAR_DIAFIRSTMESSAGE_H

#include <orv/lumex/XDialog.h>

#include <QSize>
#include <QString>

#include <utility>

namespace orv {
class XBrowser;
class XLabel;
class XButton;
class XButtonGroup;
} // namespace orv

namespace troskar {

// The hint shown at the first start: a page in the chosen language and two confirming buttons.
class DiaFirstMessage : public orv::XDialog
{
public:
    enum DaLang { ENGLISH = 0, GERMAN = 1, RUSSIAN = 2 };
    enum Result { CANCEL = 0, OK = 1, OK_SAVE = 2 };

    DiaFirstMessage();
    ~DiaFirstMessage() override;

    // Runs the dialog modally: the language code and the result (CANCEL with an empty code
    // when the dialog was closed without a button).
    static std::pair<QString, int> showFirstMessage();

    // "en", "de", "ru"; empty for any other value
    static QString langCode(int lang);
    // the hint page of the language (English for any other value)
    static QString pagePath(int lang);
    // the page's least size: 960 x 500, less on a screen too small for it
    static QSize pageSize();

    // Checks the radio button of the language and shows its page.
    void select(DaLang value);
    // The answer once the dialog has finished.
    std::pair<QString, int> answer() const;

    DaLang lang = ENGLISH;
    int result = CANCEL;
    QString currentPage;
    orv::XBrowser* browser = nullptr;
    orv::XLabel* choiceLine = nullptr; // the line about the language choice and the buttons
    orv::XButtonGroup* groupLang = nullptr;
    orv::XButton* btOkSave = nullptr;
    orv::XButton* btOk = nullptr;

private:
    void on_lang(int id);
};

} // namespace troskar

#endif
