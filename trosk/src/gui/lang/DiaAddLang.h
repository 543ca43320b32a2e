#ifndef TROSKAR_DIAADDLANG_H
#define TROSKAR_DIAADDLANG_H

#include <orv/lumex/XDialog.h>

class QLabel;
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
    QLabel* reason() const { return m_reason; }
    void on_ok();

private:
    QLineEdit* m_edit = nullptr;
    QLabel* m_reason = nullptr;
};

} // namespace troskar

#endif
