// The "widgets" context of the demo program: one window with the framework's widget wrappers.
#include <orv/lumex/KernelGUI.h>
#include <orv/lumex/TestGuiContext.h>
#include <orv/lumex/XAnimWidget.h>
#include <orv/lumex/XBrowser.h>
#include <orv/lumex/XColorPicker.h>
#include <orv/lumex/XComboBox.h>
#include <orv/lumex/XDateEdit.h>
#include <orv/lumex/XDockWidget.h>
#include <orv/lumex/XListBox.h>
#include <orv/lumex/XPainter.h>
#include <orv/lumex/XPlainTextEdit.h>
#include <orv/lumex/XSinkImage.h>
#include <orv/lumex/XSlider.h>
#include <orv/lumex/XSliderDouble.h>
#include <orv/lumex/XSplitter.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace {

// Wraps content in a titled frame. The layout reparents content to the group, so deleting the
// group deletes it too; the group itself has no parent until the caller puts it in a layout.
QGroupBox* box(const QString& title, QWidget* content)
{
    auto* group = new QGroupBox(title);
    auto* lay = new QVBoxLayout(group);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(content);
    return group;
}

QWidget* leftColumn()
{
    auto* column = new QWidget;
    auto* lay = new QVBoxLayout(column);

    auto* combo = new orv::XComboBox;
    combo->set_args(1, true, {});
    // The last pattern repeats the first, which gives the history a case-sensitive duplicate to
    // deal with.
    for (const char* t : {"*.cpp", "*.h", "*.txt", "*.cpp"})
        combo->add_to_history(QString::fromUtf8(t), Qt::MatchCaseSensitive);
    combo->setCurrentIndex(1, false);
    lay->addWidget(box(QStringLiteral("XComboBox (history)"), combo));

    auto* date = new orv::XDateEdit;
    date->setTimePattern(QStringLiteral("MMMM dd yyyy"), true);
    date->setDate(QDate(2026, 12, 14));
    lay->addWidget(box(QStringLiteral("XDateEdit"), date));

    auto* list = new orv::XListBox;
    for (int i = 0; i < 4; ++i)
        list->createListItem(QStringLiteral("checked item %1").arg(i), QString(), i % 2 == 0);
    // The thread must be joined before its object goes out of scope, or std::terminate is called.
    // While the GUI thread waits in join it handles no events, so the add calls have to return
    // without needing it to.
    std::thread worker([list]() {
        for (int i = 0; i < 3; ++i)
            list->addStringItemThreadSafe(QStringLiteral("from a worker %1").arg(i));
    });
    worker.join();
    list->setCurrentRow(1);
    lay->addWidget(box(QStringLiteral("XListBox"), list), 1);

    auto* sliders = new QWidget;
    auto* sl = new QHBoxLayout(sliders);
    auto* vertical = new orv::XSlider;
    vertical->set_args(Qt::Vertical, 0, 100, 0);
    vertical->set_value_revers(30, false);
    auto* dbl = new orv::XSliderDouble;
    dbl->set_args(Qt::Horizontal, 0.0, 1.0, 0.25);
    // The first text is written by hand because the listener is attached after set_args; it must
    // match the start value 0.25 given there.
    auto* value = new QLabel(QStringLiteral("value 0.25"));
    dbl->listenerValue += [value](double v) { value->setText(QStringLiteral("value %1").arg(v)); };
    auto* right = new QVBoxLayout;
    right->addWidget(dbl);
    right->addWidget(value);
    sl->addWidget(vertical);
    sl->addLayout(right, 1);
    sliders->setMinimumHeight(90);
    lay->addWidget(box(QStringLiteral("XSlider / XSliderDouble"), sliders));
    return column;
}

class Anim : public orv::XAnimWidget
{
public:
    void paintAnim(orv::XPainter& p) override
    {
        // The base class paints first so that the ellipse ends up on top. The centre lies 60
        // pixels from the right edge with radius 30, so at width 280 it spans x from 190 to 250.
        orv::XAnimWidget::paintAnim(p);
        p.setPen(QPen(Qt::darkBlue, 3));
        p.drawEllipse(QPoint(width() - 60, height() / 2), 30, 30);
    }
};

// Builds the right side as three stacked panes. The sink is read just once, during the build: the
// label keeps its own scaled pixmap, so later changes to the sink do not show up.
QWidget* rightColumn(orv::XSinkImage& sink)
{
    auto* splitter = new orv::XSplitter(false);
    auto* browser = new orv::XBrowser;
    // The placeholder is replaced in the string before setHtml gets it, so the browser receives
    // the finished text.
    browser->setHtml(QStringLiteral("<h3>XBrowser</h3><p>Build $(CurrentDate): a <a href=\"second.html\">resource "
                                    "link</a> and a <a href=\"https://example.org\">web link</a>.</p>")
                         .replace(QStringLiteral("$(CurrentDate)"),
                                  orv::XBrowser::standardVariableReplacement(QStringLiteral("CurrentDate"))));
    splitter->add_widget(box(QStringLiteral("XBrowser in an XSplitter"), browser));

    auto* edit = new orv::XPlainTextEdit(QStringLiteral("XPlainTextEdit\nline two with a word\nline three"));
    edit->countDadi(QStringLiteral("word"), true, {});
    splitter->add_widget(box(QStringLiteral("XPlainTextEdit"), edit));

    auto* bottom = new QWidget;
    auto* bl = new QHBoxLayout(bottom);
    auto* picker = new orv::XColorPicker;
    picker->setMinimumSize(220, 180);
    picker->setColor(QColor(40, 160, 220));
    bl->addWidget(box(QStringLiteral("XColorPicker"), picker), 1);
    auto* anim = new Anim;
    anim->setMinimumSize(280, 120);
    anim->flagPaintAnim = true;
    anim->flagPaintFPS = true;
    bl->addWidget(box(QStringLiteral("XAnimWidget"), anim), 1);
    auto* image = new QLabel;
    sink.deleteImageData();
    image->setPixmap(QPixmap::fromImage(sink.imageCopy().scaled(160, 84)));
    bl->addWidget(box(QStringLiteral("XSinkImage"), image));
    splitter->add_widget(bottom);
    // One size per pane, in the order they were added: browser, text editor, bottom row.
    splitter->setSizes({180, 120, 260});
    return splitter;
}

// Keeps the sink and the window on the stack, which works because execute runs the event loop
// inside this function; the window is destroyed before the sink.
int contextWidgets(orv::KernelGUI& kernel)
{
    orv::XSinkImage sink;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("lumex widgets"));
    auto* central = new QWidget;
    auto* lay = new QHBoxLayout(central);
    lay->addWidget(leftColumn(), 2);
    lay->addWidget(rightColumn(sink), 5);
    window.setCentralWidget(central);

    auto* dock = new orv::XDockWidget(QStringLiteral("XDockWidget"), &window);
    dock->setWidget(new QLabel(QStringLiteral("  a dock widget on the right  ")));
    window.addDockWidget(Qt::RightDockWidgetArea, dock);

    window.resize(1280, 800);
    window.move(20, 20);
    window.show();

    const QString shot = kernel.getString(QStringLiteral("screenshot"));
    // Starts as true when no screenshot is wanted, so a run without one cannot end with code 5.
    bool saved = shot.isEmpty();
    const int ms = kernel.getInt(QStringLiteral("seconds"), 3) * 1000;
    // The picture is taken halfway through, which gives the window time to paint: with the default
    // 3 seconds, at 1500 ms, with the quit at 3000 ms. The references to window and saved stay
    // valid because both outlive the event loop.
    if (!shot.isEmpty())
        QTimer::singleShot(ms / 2, [&window, shot, &saved]() { saved = window.grab().save(shot, "PNG"); });
    QTimer::singleShot(ms, []() { QCoreApplication::quit(); });
    const int result = kernel.execute();
    // A non-zero result from the event loop wins over the screenshot's outcome; 5 means the run
    // went well but the picture was not saved.
    return result != 0 ? result : (saved ? 0 : 5);
}

// Registration happens in this object's constructor during static initialisation, so nothing else
// in the file calls contextWidgets.
orv::TestGuiContextAdder addWidgets(&contextWidgets, QStringLiteral("widgets"),
                                    QStringLiteral("a window with the widget wrappers"));

} // namespace
