// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

namespace orrelin {

// Where the user chose to save a picture.
struct SaveTarget {
    QString Path;
    QByteArray Format;    // one of WritableFormats
    bool Replace = false; // a file is there and the user agreed to replace it
};

// Asks where to save the picture opened from source: its folder, its kind (PNG when that cannot
// be written) and its name are proposed. A file that is there is replaced only once the user
// agrees. None when the user cancels.
[[nodiscard]] std::optional<SaveTarget> AskSaveTarget(QWidget *owner, const QString &source);

// The dialog AskSaveTarget shows, set up but not shown; tests drive it.
void SetUpSaveDialog(QFileDialog &dialog, const QString &source);

// The target a dialog set up by SetUpSaveDialog chose once accepted; asks before replacing a file
// the dialog did not ask about. None when the user declines.
[[nodiscard]] std::optional<SaveTarget> ChosenSaveTarget(QFileDialog &dialog, const QString &source);

} // namespace orrelin
