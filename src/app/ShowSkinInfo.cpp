// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "skin/Skin.h"
#include "skin/SkinInfo.h"

#include <QMessageBox>

namespace orrelin {

void TfrmMiddle::ShowSkinInfo()
{
    const SkinInfo info = CurrentSkin ? CurrentSkin->Info : SkinInfo{};
    const QString message = SkinInfoMessage(info.Name, info.Author, info.Notes);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Skin Info"), message, QMessageBox::Ok, this);
    // A skin's words are shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace orrelin
