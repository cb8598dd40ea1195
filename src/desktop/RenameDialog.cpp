// SPDX-License-Identifier: MIT
#include "desktop/RenameDialog.h"

#include "desktop/FileRename.h"
#include "platform/Application.h"
#include "platform/Paths.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orrelin {

// Shows a file's name for editing and carries out the rename itself when OK is pressed. The
// constructor builds the prompt, the edit line, a hidden problem label and the buttons. OK leads
// to accept(), which turns the edited text back into a file name, calls RenameInPlace and then
// either shows the error or passes on the new path and closes. Path is not changed here, so a
// retry after a refusal starts from the same file.
RenameDialog::RenameDialog(const QString &path, QWidget *parent) : QDialog(parent), Path(path)
{
    const QString name = PathForDisplay(SplitPicturePath(path).Name);
    setWindowTitle(QStringLiteral("Rename \u2014 %1").arg(QString::fromUtf16(ApplicationTitle)));
    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(QStringLiteral("New name for %1:").arg(name), this);
    // Left to guess, QLabel would render a file name that holds markup, such as "<b>a</b>.png", as
    // rich text.
    prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(prompt);
    Edit = new QLineEdit(name, this);
    // Room for a long name without the dialog growing with every letter.
    Edit->setMinimumWidth(Edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    layout->addWidget(Edit);
    ProblemLabel = new QLabel(this);
    ProblemLabel->setTextFormat(Qt::PlainText);
    ProblemLabel->setWordWrap(true);
    ProblemLabel->hide();
    layout->addWidget(ProblemLabel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Rename"));
    connect(buttons, &QDialogButtonBox::accepted, this, &RenameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RenameDialog::reject);
    layout->addWidget(buttons);
    Edit->setFocus();
    Edit->setSelection(0, int(NameStemLength(name)));
}

QString RenameDialog::Problem() const
{
    // isHidden() asks about the label itself, so the answer holds even while the dialog is not on
    // screen.
    return ProblemLabel->isHidden() ? QString() : ProblemLabel->text();
}

void RenameDialog::accept()
{
    const QString original = SplitPicturePath(Path).Name;
    // The edit line holds the display form of the name, so the real one goes along to rebuild the
    // name from.
    const RenameResult result = RenameInPlace(Path, NameFromEdited(original, Edit->text()));
    if (!result.Error.isEmpty()) {
        ProblemLabel->setText(result.Error);
        ProblemLabel->show();
        Edit->setFocus();
        return;
    }
    // Renamed may be unset, and calling an empty std::function throws.
    if (!result.Path.isEmpty() && Renamed)
        Renamed(result.Path);
    QDialog::accept();
}

} // namespace orrelin
