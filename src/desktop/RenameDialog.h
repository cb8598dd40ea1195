// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace orrelin {

// Asks for a new name of one file, the part before its extension selected so that typing keeps
// the extension, and renames it in place on OK. While the rename is refused the dialog stays
// open and says why; the same name closes it with nothing done.
class RenameDialog : public QDialog {
    Q_OBJECT

public:
    RenameDialog(const QString &path, QWidget *parent);

    // Told the new path as soon as the file has it, before the dialog closes.
    std::function<void(const QString &renamed)> Renamed;

    [[nodiscard]] QLineEdit *NameEdit() const { return Edit; }
    // Why the last name given was refused; empty when none was.
    [[nodiscard]] QString Problem() const;

    void accept() override;

private:
    QString Path;
    QLineEdit *Edit = nullptr;
    QLabel *ProblemLabel = nullptr;
};

} // namespace orrelin
