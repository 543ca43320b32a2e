/*
 * Builds a tile in two steps: the constructor lays out the column with the glass label over it,
 * and set() gives it an entry, adds the name label and fixes the width. The image comes later,
 * when work() runs the thumbnail's loader. label() is therefore null until the first set().
 */
#include "dir/PanThumb.h"

#include <orv/ErrorHandling.h>
#include <orv/ThreadTools.h>
#include <orv/lumex/XElidedLabel.h>
#include <orv/lumex/XLabel.h>
#include <orv/lumex/XThumb.h>
#include <orv/lumex/XTools.h>

#include <QPointer>

namespace troskar {

PanThumb::PanThumb() : column(new orv::XPanel(true)), xthumb(new orv::XThumb())
{
    column->setName(QStringLiteral("x"));
    column->setMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->add(xthumb, false);
    addWidget(column, Qt::AlignLeft | Qt::AlignTop, QPoint(0, 0));
    glassLabel = create_glass_label();
    glassLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // sizePolicy() returns a copy, so the stretch factors count only after the policy is set
    // again.
    QSizePolicy policy = glassLabel->sizePolicy();
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    glassLabel->setSizePolicy(policy);
    if (orv::XTools::isOrvStyleDark())
        glassLabel->setStyleSheet(QStringLiteral("QLabel{background:rgba(76, 175, 80, 0.0)}"));
    setMaximumSize(256, 256);
}

PanThumb::~PanThumb() = default;

void PanThumb::set(const QFileInfo& fi, QSize size)
{
    fileInfo = fi;
    if (nameLabel == nullptr) {
        nameLabel = new orv::XElidedLabel();
        column->add(nameLabel, false);
    }
    // The text may be set after the tile is gone, hence the guarded pointer.
    QPointer<orv::XElidedLabel> label(nameLabel);
    const QString name = fi.fileName();
    orv::qt::run_in_Gui_Thread([label, name]() {
        if (label)
            label->setText(name);
    });
    orv::XTools::setFontSize(nameLabel, 9, false);
    nameLabel->setMinimumHeight(50);
    // A negative width would turn into a huge unsigned one, -1 into 4294967295, so it is cut to 0.
    xthumb->set_file(fi.absoluteFilePath(), unsigned(qMax(0, size.width())));
    setMinimumWidth(size.width());
    setMaximumWidth(size.width());
}

bool PanThumb::is_directory() const
{
    return xthumb != nullptr && xthumb->is_directory();
}

void PanThumb::work()
{
    if (xthumb == nullptr)
        ORV_FATAL_NULL("thumb == NULL");
    xthumb->work();
}

} // namespace troskar
