// SPDX-License-Identifier: MIT
#include "skin/SkinInfo.h"

#include "app/frmMiddle.h"
#include "platform/IniFile.h"

#include <QMessageBox>

namespace orrelin {

QString SkinInfoMessage(const QString &name, const QString &author, const QString &notes)
{
    return name + QStringLiteral(" by ") + author + QStringLiteral("\n\nNotes:\n") + notes;
}

void TfrmMiddle::ShowSkinInfo()
{
    const IniFile ini(SkinFolderPath() + QStringLiteral("values.ini"));
    const QString general = QStringLiteral("general");
    const QString message = SkinInfoMessage(ini.ReadString(general, QStringLiteral("name"), QString()),
                                            ini.ReadString(general, QStringLiteral("author"), QString()),
                                            ini.ReadString(general, QStringLiteral("notes"), QString()));
    QMessageBox box(QMessageBox::Information, QStringLiteral("Skin Info"), message, QMessageBox::Ok, this);
    // A skin's words are shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace orrelin
