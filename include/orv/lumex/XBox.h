#ifndef ORV_LUMEX_XBOX_H
#define ORV_LUMEX_XBOX_H

#include <orv/lumex/lumex_export.h>

#include <QString>

class QMessageBox;
class QWidget;

namespace orv {

// Modal question, information and warning boxes.
class ORV_LUMEX_EXPORT XBox
{
public:
    enum YES_NO_CANCEL { NO = 0, YES = 1, CANCEL = 2 };

    // YES for Yes, NO for any other way of closing
    static YES_NO_CANCEL ask_yes_no(QWidget* parent, const QString& title, const QString& text);
    // YES, NO, or CANCEL for anything else (Cancel, Escape, closing the box)
    static YES_NO_CANCEL ask_yes_no_cancel(QWidget* parent, const QString& title, const QString& text);
    static void info(QWidget* parent, const QString& title, const QString& text);
    static void warn(QWidget* parent, const QString& title, const QString& text);
    // A warning beside the parent's window that blocks nothing and is deleted when closed (object
    // name "failureMessage"); the caller does not wait for it.
    static QMessageBox* showFailure(QWidget* parent, const QString& title, const QString& text);
};

// Modal input of one line of text.
class ORV_LUMEX_EXPORT XBoxInput
{
public:
    // the entered text when accepted, else the empty string
    static QString get_text(const QString& title, const QString& text, const QString& label);
    static QString get_text(QWidget* parent, const QString& title, const QString& text, const QString& label);
};

// Modal choice of a file or folder: the chosen path, else the empty string (also when the parent
// went while the dialog ran).
class ORV_LUMEX_EXPORT XBoxFile
{
public:
    // an existing file
    static QString open_file(QWidget* parent, const QString& caption, const QString& dir = QString(),
                             const QString& filter = QString());
    // a file to write, existing or new
    static QString save_file(QWidget* parent, const QString& caption, const QString& dir = QString(),
                             const QString& filter = QString());
    // an existing folder
    static QString folder(QWidget* parent, const QString& caption, const QString& dir = QString());
};

} // namespace orv

#endif
