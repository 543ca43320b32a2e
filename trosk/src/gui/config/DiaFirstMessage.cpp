#include "DiaFirstMessage.h"

#include "dir/TroskResources.h"

#include <orv/Log.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XButtonGroup.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XMainPanel.h>
#include <orv/lumex/XPanel.h>
#include <orv/lumex/XRadioButton.h>
#include <orv/lumex/XTools.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

namespace troskar {

namespace {

struct LangRow
{
    const char* radio;
    const char* code;
    const char* logText;
    const char* choice;     // the line about the controls below the page (UTF-8)
    const char* saveButton; // the button that keeps the choice, as the line names it (UTF-8)
    const char* title;      // the window's title in the language (UTF-8)
    const char* names[3];   // the radio buttons in the language: English, German, Russian (UTF-8)
};

const LangRow kLangs[] = {
    {"English",
     "en",
     "english",
     "Choose your language below. <b>OK + save</b> keeps the choice and does not show this hint again; "
     "<b>OK</b> shows it again at the next start.",
     "OK + save",
     "Hint",
     {"English", "German", "Russian"}},
    {"German",
     "de",
     "deutsch",
     "Wählen Sie unten Ihre Sprache. <b>OK + speichern</b> merkt sich die Wahl und zeigt diesen Hinweis nicht "
     "mehr; <b>OK</b> zeigt ihn beim nächsten Start wieder.",
     "OK + speichern",
     "Hinweis",
     {"Englisch", "Deutsch", "Russisch"}},
    {"Russian",
     "ru",
     "russisch",
     "Выберите язык ниже. <b>OK + сохранить</b> сохраняет выбор, и эта подсказка больше не появится; "
     "<b>OK</b> покажет её снова при следующем запуске.",
     "OK + сохранить",
     "Подсказка",
     {"Английский", "Немецкий", "Русский"}},
};

constexpr int kLangCount = static_cast<int>(sizeof(kLangs) / sizeof(kLangs[0]));

// what the window needs besides the page: the frame, the line about the controls and the buttons
constexpr QSize kFrameRoom(40, 160);

} // namespace

DiaFirstMessage::DiaFirstMessage()
{
    initResources();
    setObjectName(QStringLiteral("DiaFirstMessage"));
    groupLang = new orv::XButtonGroup(this);
    groupLang->listenerId.add([this](int id) { on_lang(id); });

    // the title and the radio buttons follow the chosen language (on_lang), as the page does
    setWindowTitle(QString::fromUtf8(kLangs[0].title));
    orv::XMainPanel& main = create_main_panelRef(Qt::Vertical);
    main.setMargins(0, 0, 0, 0);
    main.setSpacing(0);

    browser = main.createBrowser(true);
    browser->setObjectName(QStringLiteral("browserHint"));
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(false);
    browser->setDocMargin(12); // the text keeps off the dialog's edges
    browser->setMinimumSize(pageSize());
    browser->setResourceHTML(pagePath(ENGLISH), false);

    // the page is also the help page of F3: the line about the controls belongs to the dialog
    choiceLine = main.createLabel(QString(), false);
    choiceLine->setObjectName(QStringLiteral("labelChoice"));
    choiceLine->setTextFormat(Qt::RichText);
    choiceLine->setWordWrap(true);
    choiceLine->setContentsMargins(12, 6, 12, 6);
    // room for the line wrapped once, as the longer languages need
    choiceLine->setMinimumHeight(2 * choiceLine->fontMetrics().lineSpacing() + 12);

    orv::XPanel* row = main.createPanelHorizontal(false);
    for (int id = 0; id < kLangCount; ++id) {
        orv::XRadioButton* radio = row->createRadioButton(QString::fromLatin1(kLangs[id].radio), false, QString());
        radio->setObjectName(QStringLiteral("radio_") + QString::fromLatin1(kLangs[id].code));
        radio->setCheckable(true);
        groupLang->addButton(radio, id);
    }
    row->createSpacer();
    // named in the chosen language (on_lang), as the line above names it
    btOkSave = row->createButton(QString::fromUtf8(kLangs[0].saveButton), QString());
    btOkSave->setObjectName(QStringLiteral("btOkSave"));
    btOk = row->createButton(orv::xt(QStringLiteral("OK")), QString());
    btOk->setObjectName(QStringLiteral("btOk"));
    btOkSave->listenerClicked.add([this]() {
        result = OK_SAVE;
        accept();
    });
    btOk->listenerClicked.add([this]() {
        result = OK;
        accept();
    });

    // opened in the program's language, English for any other
    for (int id = 0; id < kLangCount; ++id) {
        if (orv::XTools::lang == QLatin1String(kLangs[id].code))
            lang = static_cast<DaLang>(id);
    }
    select(lang);
}

DiaFirstMessage::~DiaFirstMessage() = default;

QSize DiaFirstMessage::pageSize()
{
    // the page's room, less where the screen is smaller (a small screen, a large scale): the text
    // wraps in the room it gets rather than running past the window's edge
    const QSize wanted(960, 500);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QSize room = screen->availableGeometry().size() - kFrameRoom;
    return wanted.boundedTo(room).expandedTo(QSize(320, 200));
}

QString DiaFirstMessage::langCode(int value)
{
    if (value < 0 || value >= kLangCount)
        return QString();
    return QString::fromLatin1(kLangs[value].code);
}

QString DiaFirstMessage::pagePath(int value)
{
    const QString code = langCode(value);
    return QStringLiteral(":/tro/html/FirstMessage.%1.html").arg(code.isEmpty() ? QStringLiteral("en") : code);
}

void DiaFirstMessage::select(DaLang value)
{
    QAbstractButton* bt = groupLang->button(value);
    if (!bt) {
        orv::logWarning("XButtonGroupTyped<TYPE>::select, bt with ID:$ does not exist", static_cast<int>(value));
        return;
    }
    bt->setChecked(true);
    on_lang(value);
}

void DiaFirstMessage::on_lang(int id)
{
    if (id < 0 || id >= kLangCount)
        return;
    lang = static_cast<DaLang>(id);
    orv::logDebug(kLangs[id].logText);
    currentPage = pagePath(id);
    browser->setResourceHTML(currentPage, false);
    choiceLine->setText(QString::fromUtf8(kLangs[id].choice));
    btOkSave->setText(QString::fromUtf8(kLangs[id].saveButton));
    setWindowTitle(QString::fromUtf8(kLangs[id].title));
    for (int other = 0; other < kLangCount; ++other) {
        if (QAbstractButton* radio = groupLang->button(other))
            radio->setText(QString::fromUtf8(kLangs[id].names[other]));
    }
}

std::pair<QString, int> DiaFirstMessage::answer() const
{
    if (result == CANCEL)
        return {QString(), CANCEL};
    return {langCode(lang), result};
}

std::pair<QString, int> DiaFirstMessage::showFirstMessage()
{
    DiaFirstMessage dia;
    const int code = dia.exec();
    if (code != QDialog::Accepted)
        return {QString(), CANCEL};
    return dia.answer();
}

} // namespace troskar
