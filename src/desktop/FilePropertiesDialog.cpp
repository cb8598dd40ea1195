// SPDX-License-Identifier: MIT
#include "desktop/FilePropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace orrelin {

namespace {

// Shows a file's properties as a two-column form with a Close button. The constructor only lays
// out values that were read beforehand, while ShowFilePropertiesDialog reads them, creates the
// dialog and lets it delete itself. Sizes appear in a rounded unit followed by the exact byte
// count.
QString SizeText(qint64 bytes)
{
    const QLocale locale;
    QString exact = QStringLiteral("%1 bytes").arg(locale.toString(bytes));
    // Below 1 KiB a rounded size would only repeat the byte count. In US English, 2048 gives "2.00
    // KiB (2,048 bytes)".
    if (bytes < 1024)
        return exact;
    return QStringLiteral("%1 (%2)").arg(locale.formattedDataSize(bytes), exact);
}

} // namespace

FilePropertiesDialog::FilePropertiesDialog(const FileProperties &properties, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("%1 Properties").arg(properties.Name));
    auto *form = new QFormLayout;
    // Captures by reference because it is called only within this constructor.
    const auto addRow = [&](const QString &label, const QString &value) {
        // File names are shown as written, never read as markup.
        auto *field = new QLabel(value);
        field->setTextFormat(Qt::PlainText);
        // Lets the user select a value, such as the folder, and copy it.
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, field);
    };
    // A type without a description shows its bare name instead of empty words before the brackets.
    const QString type = properties.TypeDescription.isEmpty()
                             ? properties.TypeName
                             : QStringLiteral("%1 (%2)").arg(properties.TypeDescription, properties.TypeName);
    const QString pictureSize = properties.PictureSize.isValid() ? QStringLiteral("%1 × %2 pixels")
                                                                       .arg(properties.PictureSize.width())
                                                                       .arg(properties.PictureSize.height())
                                                                 : QStringLiteral("Unknown");
    addRow(QStringLiteral("Name:"), properties.Name);
    addRow(QStringLiteral("Folder:"), properties.Folder);
    addRow(QStringLiteral("Type:"), type);
    addRow(QStringLiteral("Size:"), SizeText(properties.Size));
    addRow(QStringLiteral("Picture size:"), pictureSize);
    // Zero means the format has no orientation, so the row is left out rather than shown as
    // "Unknown".
    if (properties.Orientation != 0)
        addRow(QStringLiteral("Orientation:"), OrientationText(properties.Orientation));
    addRow(QStringLiteral("Modified:"), QLocale().toString(properties.Modified, QLocale::LongFormat));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so clicking it emits rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    // Joining the dialog's layout gives the labels the dialog as parent, so they are deleted with
    // it.
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ShowFilePropertiesDialog(const QString &path, QWidget *parent)
{
    auto *dialog = new FilePropertiesDialog(ReadFileProperties(path), parent);
    // show() returns at once, so the dialog has to live on the heap and outlast this function;
    // this attribute frees it on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

} // namespace orrelin
