#ifndef TROSKAR_FILEINFOVIEW_H
#define TROSKAR_FILEINFOVIEW_H

#include <orv/ArrayView.h>

#include <QFileInfo>

#include <vector>

// The files a view of file pointers shows, copied in the view's order; null entries are left out.
std::vector<QFileInfo> view_to_file_infos(orv::ArrayView<const QFileInfo*> files);

#endif
