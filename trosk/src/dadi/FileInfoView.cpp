/*
 * Copies the pointed-to file informations into a vector the caller owns, skipping null pointers.
 */
#include "FileInfoView.h"

std::vector<QFileInfo> view_to_file_infos(orv::ArrayView<const QFileInfo*> files)
{
    std::vector<QFileInfo> out;
    out.reserve(files.size());
    for (const QFileInfo* file : files) {
        if (file)
            out.push_back(*file);
    }
    return out;
}
