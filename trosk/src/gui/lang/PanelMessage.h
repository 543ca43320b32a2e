#ifndef TROSKAR_PANELMESSAGE_H
#define TROSKAR_PANELMESSAGE_H

#include <QWidget>

class QPlainTextEdit;

namespace orv {
struct XNode;
}

namespace troskar {

// One message of the language table: the English text (read-only) and its translation.
class PanelMessage : public QWidget
{
public:
    static constexpr int HEIGHT_COLLAPSED = 28;
    static constexpr int HEIGHT_EXPANDED = 112;

    explicit PanelMessage(QWidget* parent = nullptr);
    ~PanelMessage() override;

    // Fills the fields; a missing translation element is created with an empty text.
    void set_message(orv::XNode* message, const QString& code);
    void activate(bool on);

    QPlainTextEdit* englishField() const { return m_english; }
    QPlainTextEdit* translationField() const { return m_translation; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_english = nullptr;
    QPlainTextEdit* m_translation = nullptr;
};

} // namespace troskar

#endif
