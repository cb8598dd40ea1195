// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/DesktopEntry.h"
#include "desktop/XdgEnvironment.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace orrelin {

// One mimeapps.list file: desktop file IDs by MIME type (aliases resolved), in the order written.
struct MimeAppsList {
    QHash<QString, QStringList> Added;
    QHash<QString, QStringList> Removed;
    QHash<QString, QStringList> Defaults;
};

// The associations of a mimeapps.list text; what cannot be read is left out.
[[nodiscard]] MimeAppsList ParseMimeAppsList(const QByteArray &text);

// The canonical name of a MIME type: an alias gives the type it stands for.
[[nodiscard]] QString CanonicalMimeType(const QString &name);

// The type of the file at path, from its name and its content.
[[nodiscard]] QString MimeTypeOfFile(const QString &path);

// The applications of a session and the types they open, as the XDG folders describe them when
// this is built: desktop files from the "applications" folders (a copy in a more important
// folder masks the others), associations from the mimeapps.list files in precedence order.
class DesktopApplications {
public:
    // ownId, the desktop file of this program, is left out of every answer.
    explicit DesktopApplications(XdgEnvironment env, QString ownId = QStringLiteral("orrelin.desktop"));

    // The valid application with desktop file ID id, or nullptr.
    [[nodiscard]] const DesktopEntry *Find(const QString &id) const;
    // The applications that open type or one of its ancestors, most preferred first.
    [[nodiscard]] std::vector<const DesktopEntry *> ApplicationsFor(const QString &type) const;
    // The application that opens type by default, or nullptr when none does.
    [[nodiscard]] const DesktopEntry *DefaultFor(const QString &type) const;

    [[nodiscard]] const XdgEnvironment &Environment() const { return Env; }

private:
    // A folder that may hold mimeapps.list files and, for data folders, desktop files.
    struct Level {
        std::vector<MimeAppsList> Lists; // the desktop-specific ones first
        QStringList Ids;                 // desktop file IDs whose winning file lies here, sorted
    };
    struct Installed {
        QStringList MimeTypes;
        std::optional<DesktopEntry> Valid; // empty when the winning file may not be offered
    };

    void ReadLevel(const QString &folder, bool holdsApplications);
    [[nodiscard]] QStringList AssociatedWith(const QString &type) const;

    XdgEnvironment Env;
    QString OwnId;
    std::vector<Level> Levels;
    std::map<QString, Installed> Entries;
};

} // namespace orrelin
