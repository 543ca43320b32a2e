#ifndef TROSKAR_DIABOOKMARK_H
#define TROSKAR_DIABOOKMARK_H

#include "gui/apps/Bookmarks.h"

#include <orv/lumex/XDialog.h>

class QLineEdit;

namespace troskar {

// Shows one bookmark and lets the user change its title; the path is read-only.
class DiaBookmark : public orv::XDialog
{
public:
    explicit DiaBookmark(QWidget* parent = nullptr);
    ~DiaBookmark() override;

    void setup(const BookmarkPair& pair);
    // (name, path); after "OK" the name is the trimmed text of the name field
    BookmarkPair bookmark() const { return {m_name, m_path}; }

    QLineEdit* nameEdit() const { return m_nameEdit; }

private:
    void on_ok();

    QString m_name;
    QString m_path;
    QLineEdit* m_nameEdit = nullptr;
};

} // namespace troskar

#endif
