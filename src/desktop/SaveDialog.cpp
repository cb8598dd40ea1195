// SPDX-License-Identifier: MIT
#include "desktop/SaveDialog.h"

#include "picture/PictureSave.h"
#include "platform/Application.h"
#include "platform/Paths.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace orrelin {

namespace {

// The filter of a format, "JPEG (*.jpeg *.jpg)"; the name filter's first pattern is its suffix.
QString FilterOf(const QString &format)
{
    QString patterns = QStringLiteral("*.") + format;
    if (format == u"jpeg")
        patterns = QStringLiteral("*.jpg *.jpeg *.jpe");
    else if (format == u"tiff")
        patterns = QStringLiteral("*.tif *.tiff");
    return QStringLiteral("%1 (%2)").arg(format.toUpper(), patterns);
}

QStringList SaveFormats()
{
    QStringList formats;
    for (const QString &format : WritableFormats()) {
        // Qt's other names of the same writers.
        if (format == u"jpg" || format == u"jpe" || format == u"tif")
            continue;
        formats.append(format);
    }
    return formats;
}

// The format a filter made by FilterOf stands for.
QString FormatOfFilter(const QString &filter)
{
    return filter.section(u' ', 0, 0).toLower();
}

QString FirstSuffixOf(const QString &filter)
{
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    const qsizetype end = filter.indexOf(QRegularExpression(QStringLiteral("[ )]")), star);
    return star < 0 || end < 0 ? QString() : filter.mid(star + 2, end - star - 2);
}

} // namespace

void SetUpSaveDialog(QFileDialog &dialog, const QString &source)
{
    dialog.setWindowTitle(QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog asks before replacing a file too; the option only makes it explicit.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    QStringList filters;
    for (const QString &format : SaveFormats())
        filters.append(FilterOf(format));
    dialog.setNameFilters(filters);
    const QString proposed = ProposedSaveName(source);
    const QString format = QString::fromLatin1(WritableFormatOf(proposed).value_or("png"));
    dialog.selectNameFilter(FilterOf(format));
    dialog.setDefaultSuffix(FirstSuffixOf(FilterOf(format)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) { dialog.setDefaultSuffix(FirstSuffixOf(filter)); });
    // The dialog names files through Qt, which shows a name in bytes that are no UTF-8 only as
    // words; ChosenSaveTarget maps the shown folder back to the real one.
    dialog.setDirectory(PathForDisplay(SplitPicturePath(source).Folder));
    dialog.selectFile(PathForDisplay(proposed));
}

std::optional<SaveTarget> ChosenSaveTarget(QFileDialog &dialog, const QString &source)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    PathParts chosen = SplitPicturePath(files.front());
    const QString sourceFolder = SplitPicturePath(source).Folder;
    if (chosen.Folder == PathForDisplay(sourceFolder))
        chosen.Folder = sourceFolder;
    SaveTarget target;
    target.Path = JoinPath(chosen.Folder, chosen.Name);
    bool asked = true; // the dialog asked about the path it gave
    if (const std::optional<QByteArray> format = WritableFormatOf(target.Path)) {
        target.Format = *format;
    } else {
        // A name of no kind that can be written takes the kind chosen in the dialog.
        const QString filter = dialog.selectedNameFilter();
        target.Format = FormatOfFilter(filter).toLatin1();
        target.Path += u'.' + FirstSuffixOf(filter);
        asked = false;
    }
    target.Replace = KindOf(target.Path) != PathKind::Missing;
    if (target.Replace && !asked) {
        const auto answer = QMessageBox::question(dialog.parentWidget(), QString::fromUtf16(ApplicationTitle),
                                                  QStringLiteral("%1 already exists. Replace it?")
                                                      .arg(QFileInfo(PathForDisplay(target.Path)).fileName()),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return std::nullopt;
    }
    return target;
}

std::optional<SaveTarget> AskSaveTarget(QWidget *owner, const QString &source)
{
    QFileDialog dialog(owner);
    SetUpSaveDialog(dialog, source);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ChosenSaveTarget(dialog, source);
}

} // namespace orrelin
