// SPDX-License-Identifier: MIT
#include "picture/PanelMessage.h"

namespace orrelin {

// Each failure only picks the reason; the shared prefix and the name are added once at the end,
// except that None returns an empty string early.
QString OpenFailureMessage(const QString &name, OpenFailure failure, QSize declared)
{
    QString reason;
    switch (failure) {
    case OpenFailure::None:
        return {};
    case OpenFailure::Missing:
        reason = QStringLiteral("not found");
        break;
    case OpenFailure::NotAFile:
        reason = QStringLiteral("not a file");
        break;
    case OpenFailure::PermissionDenied:
        reason = QStringLiteral("permission denied");
        break;
    case OpenFailure::NotAPicture:
        reason = QStringLiteral("not a picture");
        break;
    case OpenFailure::TooLarge: {
        reason = QStringLiteral("too large");
        // The default argument is an invalid QSize, which leaves the reason as plain "too large".
        if (declared.isValid()) {
            // Four bytes a pixel; converting the width first keeps the whole product in floating
            // point, where int could overflow. 30000 × 20000 gives 2.4e9 bytes, shown as 2.2 GB.
            const double gigabytes =
                double(declared.width()) * declared.height() * 4 / (1024.0 * 1024 * 1024);
            reason += QStringLiteral(" (%1 \u00d7 %2, %3 GB)")
                          .arg(declared.width())
                          .arg(declared.height())
                          .arg(gigabytes, 0, 'f', 1);
        }
        break;
    }
    case OpenFailure::Damaged:
        reason = QStringLiteral("damaged file");
        break;
    }
    // Both values go in through one arg call, so a "%2" within the file name stays as it is;
    // chained calls would replace it.
    return QStringLiteral("Cannot open %1: %2").arg(name, reason);
}

} // namespace orrelin
