#include <dir/TroskResources.h>
#include <gui/config/DiaFirstMessage.h>

#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XButton.h>
#include <orv/lumex/XTools.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <functional>

using troskar::DiaFirstMessage;

namespace {

// Runs the action on the hint dialog once it is the active modal widget; closes every modal
// widget after a generous deadline so the test cannot hang.
class HintDriver : public QObject
{
public:
    explicit HintDriver(std::function<void(DiaFirstMessage*)> action) : m_action(std::move(action))
    {
        m_clock.start();
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(10);
    }
    bool acted = false;
    QString pageAfterAction;

private:
    void poll()
    {
        auto* dia = dynamic_cast<DiaFirstMessage*>(QApplication::activeModalWidget());
        if (dia && !acted) {
            acted = true;
            m_action(dia);
            pageAfterAction = dia->currentPage;
            return;
        }
        if (m_clock.elapsed() > 20000) {
            m_poll.stop();
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    }
    std::function<void(DiaFirstMessage*)> m_action;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

QAbstractButton* radio(DiaFirstMessage* dia, const char* code)
{
    return dia->findChild<QAbstractButton*>(QStringLiteral("radio_") + QLatin1String(code));
}

} // namespace

TEST(FirstMessage, PagesExistForEveryLanguage)
{
    troskar::initResources();
    for (int lang : {0, 1, 2}) {
        QFile page(DiaFirstMessage::pagePath(lang));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        EXPECT_TRUE(page.readAll().contains("<html>"));
    }
    EXPECT_EQ(DiaFirstMessage::langCode(1), QStringLiteral("de"));
    EXPECT_TRUE(DiaFirstMessage::langCode(3).isEmpty());
    EXPECT_TRUE(DiaFirstMessage::langCode(-1).isEmpty());
}

TEST(FirstMessage, AnswersByButton)
{
    struct Row
    {
        const char* radio; // null: leave the choice alone
        const char* button;
        QString code;
        int result;
    };
    const Row table[] = {
        {"ru", "btOk", QStringLiteral("ru"), DiaFirstMessage::OK},
        {nullptr, "btOkSave", QStringLiteral("en"), DiaFirstMessage::OK_SAVE},
        {"de", "btOkSave", QStringLiteral("de"), DiaFirstMessage::OK_SAVE},
        {"de", nullptr, QString(), DiaFirstMessage::CANCEL}, // closed with the window's close button
    };
    for (const Row& row : table) {
        HintDriver driver([&row](DiaFirstMessage* dia) {
            EXPECT_EQ(dia->currentPage, QStringLiteral(":/tro/html/FirstMessage.en.html"));
            if (row.radio) {
                QAbstractButton* r = radio(dia, row.radio);
                ASSERT_NE(r, nullptr);
                r->click();
            }
            if (row.button) {
                auto* bt = dia->findChild<QAbstractButton*>(QString::fromLatin1(row.button));
                ASSERT_NE(bt, nullptr);
                bt->click();
            } else {
                dia->close();
            }
        });
        const std::pair<QString, int> answer = DiaFirstMessage::showFirstMessage();
        EXPECT_TRUE(driver.acted);
        EXPECT_EQ(answer.first, row.code) << (row.radio ? row.radio : "-") << ' ' << (row.button ? row.button : "-");
        EXPECT_EQ(answer.second, row.result);
        if (row.radio && row.button) {
            EXPECT_EQ(driver.pageAfterAction,
                      QStringLiteral(":/tro/html/FirstMessage.%1.html").arg(QLatin1String(row.radio)));
        }
    }
}

TEST(FirstMessage, ChoosingALanguageShowsItsPage)
{
    DiaFirstMessage dia;
    EXPECT_TRUE(radio(&dia, "en")->isChecked());
    radio(&dia, "ru")->click();
    EXPECT_EQ(dia.lang, DiaFirstMessage::RUSSIAN);
    EXPECT_TRUE(dia.browser->toPlainText().contains(QStringLiteral("Добро пожаловать")));
    dia.select(DiaFirstMessage::GERMAN);
    EXPECT_TRUE(radio(&dia, "de")->isChecked());
    EXPECT_TRUE(dia.browser->toPlainText().contains(QStringLiteral("Willkommen")));
    // no answer before a button was pressed
    EXPECT_EQ(dia.answer(), std::make_pair(QString(), 0));
}

// Shown while the program speaks German or Russian, the hint opens in that language: its page, its title
// and its buttons.
TEST(FirstMessage, OpensInTheProgramsLanguage)
{
    troskar::initResources();
    const QString saved = orv::XTools::lang;
    struct Row
    {
        const char* lang;
        const char* radio;
        QString title;
        QString page;
    };
    const Row rows[] = {{"de", "de", QStringLiteral("Hinweis"), QStringLiteral("Willkommen")},
                        {"ru", "ru", QStringLiteral("Подсказка"), QStringLiteral("Добро пожаловать")},
                        {"fr", "en", QStringLiteral("Hint"), QStringLiteral("Welcome")}};
    for (const Row& row : rows) {
        orv::XTools::lang = QString::fromLatin1(row.lang);
        DiaFirstMessage dia;
        EXPECT_TRUE(radio(&dia, row.radio)->isChecked()) << row.lang;
        EXPECT_EQ(dia.windowTitle(), row.title) << row.lang;
        EXPECT_TRUE(dia.browser->toPlainText().contains(row.page)) << row.lang;
    }
    orv::XTools::lang = saved;
}

// The pages are also F3's help page, shown without the dialog's controls: the line about choosing a
// language and the buttons stands in the dialog, in the language chosen there.
TEST(FirstMessage, TheLineAboutTheControlsBelongsToTheDialog)
{
    troskar::initResources();
    DiaFirstMessage dia;
    auto* line = dia.findChild<QLabel*>(QStringLiteral("labelChoice"));
    ASSERT_NE(line, nullptr);
    struct Row
    {
        const char* code;
        QString words;  // the line in that language
        QString title;  // the window's title
        QString radios; // the radio buttons en, de, ru
    };
    const Row rows[] = {
        {"en", QStringLiteral("Choose your language below"), QStringLiteral("Hint"),
         QStringLiteral("English German Russian")},
        {"de", QStringLiteral("Wählen Sie unten Ihre Sprache"), QStringLiteral("Hinweis"),
         QStringLiteral("Englisch Deutsch Russisch")},
        {"ru", QStringLiteral("Выберите язык ниже"), QStringLiteral("Подсказка"),
         QStringLiteral("Английский Немецкий Русский")},
        {"en", QStringLiteral("Choose your language below"), QStringLiteral("Hint"),
         QStringLiteral("English German Russian")},
    };
    for (const Row& row : rows) {
        radio(&dia, row.code)->click();
        EXPECT_TRUE(line->text().contains(row.words)) << row.code;
        EXPECT_EQ(dia.windowTitle(), row.title) << row.code;
        const QString radios =
            radio(&dia, "en")->text() + ' ' + radio(&dia, "de")->text() + ' ' + radio(&dia, "ru")->text();
        EXPECT_EQ(radios, row.radios) << row.code;
        // the line names the button that keeps the choice as the button reads, in the same language
        auto* save = dia.findChild<QAbstractButton*>(QStringLiteral("btOkSave"));
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(line->text().contains(QStringLiteral("<b>") + save->text() + QStringLiteral("</b>"))) << row.code;
        EXPECT_EQ(save->text() == QStringLiteral("OK + save"), std::string(row.code) == "en") << row.code;
        EXPECT_FALSE(dia.browser->toPlainText().contains(row.words)) << row.code;
        QFile page(dia.currentPage);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << row.code;
        EXPECT_FALSE(QString::fromUtf8(page.readAll()).contains(row.words)) << row.code;
    }
}

// On a screen smaller than the page's room (a small screen, a large scale) the hint stays inside its
// window: the page is narrowed with the window and its text wraps, nothing runs past the right edge.
TEST(FirstMessage, TheHintFitsAScreenSmallerThanItsPage)
{
    troskar::initResources();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 1000) << "the case needs a screen narrower than the page";
    HintDriver driver([area](DiaFirstMessage* dia) {
        radio(dia, "de")->click();
        QApplication::processEvents();
        EXPECT_LE(dia->frameGeometry().width(), area.width());
        EXPECT_LE(dia->browser->mapTo(dia, QPoint(dia->browser->width(), 0)).x(), dia->width());
        auto* line = dia->findChild<QLabel*>(QStringLiteral("labelChoice"));
        ASSERT_NE(line, nullptr);
        EXPECT_LE(line->mapTo(dia, QPoint(line->width(), 0)).x(), dia->width());
        dia->findChild<QAbstractButton*>(QStringLiteral("btOk"))->click();
    });
    EXPECT_EQ(DiaFirstMessage::showFirstMessage().second, DiaFirstMessage::OK);
    EXPECT_TRUE(driver.acted);
}
