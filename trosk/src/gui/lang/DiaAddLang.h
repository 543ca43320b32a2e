#ifndef TROSKAR_DIAADDLANG_H
#define TROSKAR_DIAADDLANG_H

#include <orv/lumex/XDialog.h>

class QLineEdit;

namespace troskar {

// Asks for the code of a new language: lower-case letters only (an empty code adds nothing).
class DiaAddLang : public orv::XDialog
{
public:
    explicit DiaAddLang(QWidget* parent = nullptr);
    ~DiaAddLang() override;

    static bool isValidCode(const QString& code);
    QString code() const;
    QLineEdit* edit() const { return m_edit; }
    void on_ok();

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace troskar

#endif
