// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/FileProperties.h"

#include <QDialog>

namespace orrelin {

// The file's name, folder, type, size, picture size and modification time, for desktops whose
// file manager shows no properties window of its own.
class FilePropertiesDialog : public QDialog {
    Q_OBJECT

public:
    FilePropertiesDialog(const FileProperties &properties, QWidget *parent);
};

// Opens the properties of the file at path in a window of its own, gone when it is closed.
void ShowFilePropertiesDialog(const QString &path, QWidget *parent);

} // namespace orrelin
