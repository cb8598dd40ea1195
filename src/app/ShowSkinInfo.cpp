// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "skin/SkinInfo.h"

#include <QMessageBox>

namespace orrelin {

void TfrmMiddle::ShowSkinInfo()
{
    const IniFile ini(FindInFolder(SkinFolderPath(), QStringLiteral("values.ini")));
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
