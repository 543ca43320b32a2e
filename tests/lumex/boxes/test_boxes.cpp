/*
 * Checks what the modal message and input boxes return for the ways a user can leave them. A box
 * call blocks in its own event loop, so an Answer is set up just before it; its timer fires inside
 * that loop, finds the active modal widget and runs an action that ends the box. Only then does
 * the call return, and its result is compared.
 */
#include <orv/lumex/XBox.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <functional>

using orv::XBox;
using orv::XBoxInput;

namespace {

// Answers the next modal box from a timer; after a generous deadline every modal box is closed.
class Answer : public QObject
{
public:
    explicit Answer(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !m_done) {
                // Marked and stopped before the action runs, so an event loop started within the
                // action cannot answer a second time.
                m_done = true;
                m_poll.stop();
                m_act(modal);
            }
        });
        m_poll.start(5);
        // The way out when an action leaves its box open: the blocked call returns after 10
        // seconds and the test goes on. With this as context the shot is dropped when the Answer
        // is destroyed, so it cannot close a later box.
        QTimer::singleShot(10000, this, [this] {
            m_poll.stop();
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
    bool answered() const { return m_done; }

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_poll;
    bool m_done = false;
};

std::function<void(QWidget*)> press(QMessageBox::StandardButton which)
{
    return [which](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT leaves only this lambda; the box then stays up until the deadline closes
        // it.
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(which), nullptr);
        box->button(which)->click();
    };
}

void escape(QWidget* w)
{
    // Sent straight to the box, so the result does not depend on keyboard focus.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
}

void closeWindow(QWidget* w)
{
    w->close();
}

} // namespace

// Escape and closing the window count as NO here, for want of a third answer; with a Cancel
// button, as in the next test, they give CANCEL.
TEST(XBox, YesNoAnswers)
{
    struct Row
    {
        const char* name;
        std::function<void(QWidget*)> act;
        XBox::YES_NO_CANCEL expected;
    } rows[] = {{"yes", press(QMessageBox::Yes), XBox::YES},
                {"no", press(QMessageBox::No), XBox::NO},
                {"escape", escape, XBox::NO},
                {"closed", closeWindow, XBox::NO}};
    for (const Row& r : rows) {
        // A new one for each row, since an Answer acts only once.
        Answer answer(r.act);
        EXPECT_EQ(XBox::ask_yes_no(nullptr, "Title", "Quit?"), r.expected) << r.name;
        EXPECT_TRUE(answer.answered()) << r.name;
    }
}

TEST(XBox, YesNoCancelAnswers)
{
    struct Row
    {
        const char* name;
        std::function<void(QWidget*)> act;
        XBox::YES_NO_CANCEL expected;
    } rows[] = {{"yes", press(QMessageBox::Yes), XBox::YES},
                {"no", press(QMessageBox::No), XBox::NO},
                {"cancel", press(QMessageBox::Cancel), XBox::CANCEL},
                {"escape", escape, XBox::CANCEL},
                {"closed", closeWindow, XBox::CANCEL}};
    for (const Row& r : rows) {
        Answer answer(r.act);
        EXPECT_EQ(XBox::ask_yes_no_cancel(nullptr, "Title", "Save?"), r.expected) << r.name;
        EXPECT_TRUE(answer.answered()) << r.name;
    }
}

TEST(XBox, InfoAndWarnOfferOneOkButton)
{
    for (auto show : {&XBox::info, &XBox::warn}) {
        // Starts at -1 so that a box nobody looked at fails the count below.
        int buttons = -1;
        QString text;
        Answer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            buttons = box->buttons().size();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        show(nullptr, "Title", "Done");
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(buttons, 1);
        EXPECT_EQ(text, "Done");
    }
}

TEST(XBoxInput, AcceptedCancelledAndEmpty)
{
    auto fill = [](const QString& text, bool accept) {
        return [text, accept](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // A null text leaves the start text alone, while "" is empty but not null and clears
            // the field.
            if (!text.isNull())
                edit->setText(text);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        };
    };
    struct Row
    {
        const char* name;
        std::function<void(QWidget*)> act;
        QString expected;
    } rows[] = {{"edited", fill("new name", true), "new name"},
                {"unchanged", fill(QString(), true), "start"},
                {"emptied", fill("", true), ""},
                {"cancelled", fill("ignored", false), ""}};
    // Cancelling and accepting an emptied field both compare equal to "", so the caller cannot
    // tell them apart by this comparison.
    for (const Row& r : rows) {
        Answer answer(r.act);
        EXPECT_EQ(XBoxInput::get_text("Title", "start", "Name:"), r.expected) << r.name;
        EXPECT_TRUE(answer.answered()) << r.name;
    }

    QWidget parent;
    // The overload with a parent: the dialog must have a parent widget, and accepting it untouched
    // returns the start text.
    Answer answer([](QWidget* w) {
        EXPECT_NE(w->parentWidget(), nullptr);
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(XBoxInput::get_text(&parent, "Title", "kept", "Name:"), "kept");
}
