/*
 * Reports that the configuration folder cannot be created and ends the process. The reason goes to
 * standard error first, then to a message box if one can be shown; otherwise a pause takes its
 * place.
 */
#include <orv/lumex/ConfigFolderFailure.h>

#include <orv/lumex/XBox.h>
#include <orv/lumex/XTools.h>

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orv {

namespace {

constexpr unsigned long PAUSE_MS = 3000;

// a box needs a display: a QApplication without one would abort the process
bool canShowBox()
{
    // Only the presence of the variables counts, so an empty value also rules the box out.
    if (qEnvironmentVariableIsSet("CONSOLEONLY") || qEnvironmentVariableIsSet("ORVTESTING"))
        return false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (QCoreApplication::instance())
        return false; // a console application: no second application object beside it
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

void showBox(const QString& text)
{
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "orvane";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> own;
    // An application made here is destroyed when the function returns, before the process exits.
    if (!QCoreApplication::instance())
        own.reset(new QApplication(argc, argv));
    XBox::warn(nullptr, xt(QStringLiteral("Configuration")), text);
}

} // namespace

void endForConfigFolder(const QString& dir, const QString& reason)
{
    const QString line = QStringLiteral("the configuration folder '%1' cannot be created: %2").arg(dir, reason);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    if (canShowBox()) {
        showBox(QStringLiteral("The configuration folder cannot be created, the program ends.\n\n%1\n\n%2")
                    .arg(dir, reason));
    } else {
        QThread::msleep(PAUSE_MS);
    }
    // Does not return, so callers need no path for going on.
    std::exit(EXIT_CONFIG_FOLDER);
}

} // namespace orv
