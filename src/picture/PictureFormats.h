// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace orrelin {

// The file name suffixes, lower case and without the dot, of every kind of picture this machine
// can open: all that Qt's image readers know, plugins included.
[[nodiscard]] QStringList PictureSuffixes();

// "*.png;*.jpg;..." over PictureSuffixes, as a folder list's mask.
[[nodiscard]] QString PictureMaskOfReaders();

// "*.png *.jpg ..." over PictureSuffixes, as a file dialog's filter.
[[nodiscard]] QString PictureDialogPatterns();

} // namespace orrelin
