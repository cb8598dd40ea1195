// SPDX-License-Identifier: MIT
#include "desktop/FileContextMenu.h"

#include "desktop/ApplicationIcon.h"
#include "desktop/FileClipboard.h"
#include "desktop/FileManager.h"
#include "desktop/FilePropertiesDialog.h"
#include "desktop/MimeApps.h"
#include "desktop/Trash.h"
#include "platform/Application.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace orrelin {

namespace {

// Fills a menu with actions for one file, wiring each action to a handler that does its work only
// when triggered. The handlers written here hold copies of the path and environment, and a guarded
// pointer to the owner window. Applications are looked up while the menu is built, but their
// command lines are made at the click. Showing the folder and the properties goes to the file
// manager over D-Bus first, with a fallback that runs when that fails. Launch, folder and trash
// failures end in a message box over the owner.
QIcon EntryIcon(const QString &themeName, const QString &ownName)
{
    // A bare Qt has no icon theme, so every entry brings a drawing of its own.
    return QIcon::fromTheme(themeName, QIcon(QStringLiteral(":/orrelin/icons/%1.svg").arg(ownName)));
}

// Menu texts treat "&" as a mnemonic marker; names show it as it is.
QString MenuText(QString text)
{
    // For example "R&D" becomes "R&&D", which Qt draws as "R&D"; a single "&" would vanish and
    // underline the D.
    return text.replace(u'&', QStringLiteral("&&"));
}

void AddOpenWith(QMenu &menu, const QString &path, const FileMenuContext &context)
{
    // Owns the entries that the pointers below refer to, and is gone when this function returns.
    // No handler may keep one of those pointers.
    const DesktopApplications applications(context.Environment);
    const QString type = MimeTypeOfFile(path);
    const DesktopEntry *preferred = applications.DefaultFor(type);
    std::vector<const DesktopEntry *> others = applications.ApplicationsFor(type);
    // The list can hold the default too, which already has an entry of its own. Comparing pointers
    // is enough, since both lookups return entries of the same object; a null default removes
    // nothing.
    std::erase(others, preferred);

    const QIcon genericIcon =
        EntryIcon(QStringLiteral("application-x-executable"), QStringLiteral("application"));
    // Turns null if the window is destroyed before the entry is triggered, so a handler does not
    // use a dangling pointer.
    const QPointer<QWidget> owner = context.Owner;
    const auto addLaunch = [&](QMenu &target, const DesktopEntry &entry, const QString &text) {
        QAction *action = target.addAction(ApplicationIcon(entry, context.Environment, genericIcon), text);
        // The action is also the connection's context, so the handler goes when the action does.
        // Capturing entry by name copies the whole DesktopEntry, which has to outlive the local
        // applications object.
        QObject::connect(action, &QAction::triggered, action,
                         [entry, path, env = context.Environment, owner] {
                             // A malformed Exec value and a failed start both end in the same
                             // message.
                             const std::optional<LaunchCommand> command = CommandFor(entry, path, env);
                             if (!command || !StartDetached(*command))
                                 ShowErrorBox(owner, QStringLiteral("Could not start %1.").arg(entry.Name));
                         });
    };
    if (preferred)
        addLaunch(menu, *preferred, QStringLiteral("Open with %1").arg(MenuText(preferred->Name)));
    // Without this test a file type with a single application would get an empty submenu.
    if (!others.empty()) {
        QMenu *submenu = menu.addMenu(EntryIcon(QStringLiteral("document-open"), QStringLiteral("open-with")),
                                      QStringLiteral("Open With"));
        for (const DesktopEntry *entry : others)
            addLaunch(*submenu, *entry, MenuText(entry->Name));
    }
}

} // namespace

// Entries appear in the order in which they are added here. The menu owns the actions and, through
// them, the handlers; path and context are copied where needed, so neither has to outlive this
// call.
void BuildFileContextMenu(QMenu &menu, const QString &path, const FileMenuContext &context)
{
    const QPointer<QWidget> owner = context.Owner;
    const QString name = QFileInfo(path).fileName();
    // The session bus is looked up inside the lambda, so building the menu makes no connection;
    // that waits for a trigger of one of the two entries that call bus().
    const auto bus = [busChoice = context.Bus] { return busChoice.value_or(QDBusConnection::sessionBus()); };

    AddOpenWith(menu, path, context);
    menu.addSeparator();

    // An empty function means the window offers no saving; the separator is added inside the test
    // so that two do not follow each other.
    if (context.SaveAs) {
        QAction *saveAs =
            menu.addAction(EntryIcon(QStringLiteral("document-save-as"), QStringLiteral("save-as")),
                           QStringLiteral("Save As\u2026"));
        QObject::connect(saveAs, &QAction::triggered, saveAs, context.SaveAs);
        menu.addSeparator();
    }

    QAction *showInFolder =
        menu.addAction(EntryIcon(QStringLiteral("folder-open"), QStringLiteral("show-in-folder")),
                       QStringLiteral("Show in Folder"));
    // The inner lambda is the fallback. It may run well after this handler has returned, when the
    // D-Bus answer arrives, so it too captures by value.
    QObject::connect(showInFolder, &QAction::triggered, showInFolder, [=, env = context.Environment] {
        CallFileManager(bus(), FileManagerMethod::ShowItems, path, [=] {
            if (!OpenContainingFolder(path, env))
                ShowErrorBox(owner,
                             QStringLiteral("No application could show the folder of \"%1\".").arg(name));
        });
    });
    menu.addSeparator();

    QAction *copy = menu.addAction(EntryIcon(QStringLiteral("edit-copy"), QStringLiteral("copy")),
                                   QStringLiteral("Copy"));
    // No picture is passed, so the clipboard gets references to the file and no pixels.
    QObject::connect(copy, &QAction::triggered, copy, [path] { CopyFileToClipboard(path); });
    QAction *copyPath =
        menu.addAction(EntryIcon(QStringLiteral("edit-copy-path"), QStringLiteral("copy-path")),
                       QStringLiteral("Copy Path"));
    QObject::connect(copyPath, &QAction::triggered, copyPath, [path] { CopyPathToClipboard(path); });
    menu.addSeparator();

    if (context.Rename) {
        QAction *rename = menu.addAction(EntryIcon(QStringLiteral("edit-rename"), QStringLiteral("rename")),
                                         QStringLiteral("Rename\u2026"));
        QObject::connect(rename, &QAction::triggered, rename, context.Rename);
    }
    QAction *trash = menu.addAction(EntryIcon(QStringLiteral("user-trash"), QStringLiteral("trash")),
                                    QStringLiteral("Move to Trash"));
    // Success shows nothing; the result's own error text is added to the message on failure.
    QObject::connect(trash, &QAction::triggered, trash, [=] {
        const TrashResult result = MoveToTrash(path);
        if (!result.Moved)
            ShowErrorBox(owner,
                         QStringLiteral("Could not move \"%1\" to the trash. %2").arg(name, result.Error));
    });
    menu.addSeparator();

    QAction *properties =
        menu.addAction(EntryIcon(QStringLiteral("document-properties"), QStringLiteral("properties")),
                       QStringLiteral("Properties"));
    // If the owner has gone by the time the fallback runs, the dialog opens without a parent.
    QObject::connect(properties, &QAction::triggered, properties, [=] {
        CallFileManager(bus(), FileManagerMethod::ShowItemProperties, path,
                        [=] { ShowFilePropertiesDialog(path, owner); });
    });
}

} // namespace orrelin
