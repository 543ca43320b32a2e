#ifndef ORV_LUMEX_XMODAL_H
#define ORV_LUMEX_XMODAL_H

#include <QDialog>
#include <QPointer>

#include <utility>

namespace orv {

// A dialog (or menu) made on the heap for one modal run. Its Qt parent may go while the dialog runs (a key
// pressed in the dialog can close the window below it), and the parent then deletes the dialog:
// exec returns QDialog::Rejected, alive() turns false and the holder deletes only a dialog that is
// still there. A dialog on the stack would be freed by its parent inside exec.
template <class T>
class XModal
{
public:
    template <class... Args>
    explicit XModal(Args&&... args) : m_dialog(new T(std::forward<Args>(args)...))
    {}
    ~XModal() { delete m_dialog.data(); }
    XModal(const XModal&) = delete;
    XModal& operator=(const XModal&) = delete;

    // runs the dialog modally; QDialog::Rejected when it is gone, before or during the run
    int exec() { return m_dialog ? m_dialog->exec() : int(QDialog::Rejected); }
    // false once the dialog was deleted with its parent
    bool alive() const { return !m_dialog.isNull(); }
    T* get() const { return m_dialog.data(); }
    T* operator->() const { return m_dialog.data(); }
    T& operator*() const { return *m_dialog; }

private:
    QPointer<T> m_dialog;
};

} // namespace orv

#endif
