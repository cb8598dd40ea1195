// SPDX-License-Identifier: MIT
#include "desktop/MimeApps.h"

#include "FakeDesktop.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// A desktop file for an application that opens types (a MimeType= value).
QByteArray App(const char *types, const char *moreLines = "")
{
    // The value of types needs its own closing semicolon where one is wanted. What moreLines holds
    // lands after MimeType= and so still inside the [Desktop Entry] group; each line in it has to
    // bring its own newline.
    return QByteArray("[Desktop Entry]\nType=Application\nName=App\nExec=viewer %f\nMimeType=") + types +
           "\n" + moreLines;
}

// Reduces entries to their IDs in the order given, so that one list comparison checks membership,
// order and duplicates together. The pointers are followed unchecked and must not be null.
QStringList Ids(const std::vector<const DesktopEntry *> &entries)
{
    QStringList ids;
    for (const DesktopEntry *entry : entries)
        ids << entry->Id;
    return ids;
}

// Each case lays out desktop files and mimeapps.list files in a fake desktop of its own, then asks
// two questions about one type: which applications open it, in order, and which is the default.
// The cases mostly isolate one rule each, so a failure names the rule through SCOPED_TRACE.
// Several pair an entry that must drop out with one that must stay, which keeps an empty answer
// from passing.
TEST(MimeAppsTest, ApplicationsForATypeInPreferenceOrder)
{
    // The application folders stand here in falling importance. A desktop file hides one with the
    // same ID further down, even if it no longer lists the type: the user's a.desktop for
    // image/jpeg removes the one in sys1 from the answer for image/png.
    const char *userApps = "home/.local/share/applications/";
    const char *sys1 = "sys1/applications/";
    const char *sys2 = "sys2/applications/";
    // The user's list outranks the system's, and both outrank lists in the data folders. When the
    // user's list adds b.desktop and the system's removes b.desktop and a.desktop, b.desktop stays
    // and only a.desktop goes.
    const char *userConfig = "home/.config/";
    const char *systemConfig = "etc/xdg/";
    // Plain joining with no separator added, so each folder constant has to end in a slash.
    const auto at = [](const char *folder, const char *name) {
        return QString::fromUtf8(folder) + QString::fromUtf8(name);
    };
    // Keeps null bytes inside a literal, which QByteArray would take as the end if given just a
    // pointer: "\xff\xfe\x00junk[" would shrink to 2 bytes instead of 8. N counts the closing
    // null, hence N - 1.
    const auto bytes = []<std::size_t N>(const char(&literal)[N]) { return QByteArray(literal, N - 1); };

    const struct {
        const char *Name;
        // Path and content of each file to create. The ID comes from the path below the
        // applications folder, with slashes turned into dashes: vendor/viewer.desktop is listed as
        // vendor-viewer.desktop.
        std::vector<std::pair<QString, QByteArray>> Files;
        // The type asked for need not be the one a file names. A question about
        // image/x-portable-pixmap also finds handlers of its parent image/x-portable-anymap,
        // placed after its own, and one about image/jpeg finds those of the alias image/pjpeg, in
        // whatever case a list spells it.
        const char *Type;
        // The order matters. An association added by the user's list goes first, giving b.desktop
        // before a.desktop, but one added by a list in sys2 comes after the applications of sys1.
        QStringList Expected;
        // Empty where no default is expected. It need not be the first of Expected: with
        // "gone.desktop;b.desktop" as the default, the missing one is passed over and b.desktop is
        // chosen, though a.desktop leads the list. Where no listed default can be used, the first
        // of Expected is the answer.
        const char *Default;
        // Stands last with an initial value, so the cases that do not care can leave it out.
        bool NoDesktopNamed = false; // XDG_CURRENT_DESKTOP unset
    } cases[] = {
        {"listed by MimeType",
         {{at(sys1, "a.desktop"), App("image/png;")}},
         "image/png",
         {"a.desktop"},
         "a.desktop"},
        {"added association comes first",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/jpeg;")},
          {at(userConfig, "mimeapps.list"), "[Added Associations]\nimage/png=b.desktop;\n"}},
         "image/png",
         {"b.desktop", "a.desktop"},
         "b.desktop"},
        {"removed association",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/png;")},
          {at(userConfig, "mimeapps.list"), "[Removed Associations]\nimage/png=a.desktop;\n"}},
         "image/png",
         {"b.desktop"},
         "b.desktop"},
        {"a removal does not undo a more important addition",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/jpeg;")},
          {at(userConfig, "mimeapps.list"), "[Added Associations]\nimage/png=b.desktop;\n"},
          {at(systemConfig, "mimeapps.list"), "[Removed Associations]\nimage/png=b.desktop;a.desktop;\n"}},
         "image/png",
         {"b.desktop"},
         "b.desktop"},
        {"hidden user copy deletes the application",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(userApps, "a.desktop"), App("image/png;", "Hidden=true\n")}},
         "image/png",
         {},
         ""},
        {"user copy masks the system file",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(userApps, "a.desktop"), App("image/jpeg;")},
          {at(sys2, "c.desktop"),
           "[Desktop Entry]\nType=Application\nName=C\nExec=missing %f\nMimeType=image/png;\n"},
          {at(userApps, "c.desktop"), App("image/png;")}},
         "image/png",
         {"c.desktop"},
         "c.desktop"},
        {"failing TryExec",
         {{at(sys1, "a.desktop"), App("image/png;", "TryExec=missing-program\n")},
          {at(sys1, "b.desktop"), App("image/png;")}},
         "image/png",
         {"b.desktop"},
         "b.desktop"},
        {"OnlyShowIn of another desktop",
         {{at(sys1, "a.desktop"), App("image/png;", "OnlyShowIn=OtherDE;\n")},
          {at(sys1, "b.desktop"), App("image/png;", "OnlyShowIn=TestDE;\n")},
          {at(sys1, "c.desktop"), App("image/png;", "NotShowIn=TestDE;\n")}},
         "image/png",
         {"b.desktop"},
         "b.desktop"},
        {"NoDisplay is kept",
         {{at(sys1, "a.desktop"), App("image/png;", "NoDisplay=true\n")}},
         "image/png",
         {"a.desktop"},
         "a.desktop"},
        {"ID in a subfolder",
         {{at(sys1, "vendor/viewer.desktop"), App("image/jpeg;")},
          {at(userConfig, "mimeapps.list"), "[Added Associations]\nimage/png=vendor-viewer.desktop;\n"}},
         "image/png",
         {"vendor-viewer.desktop"},
         "vendor-viewer.desktop"},
        {"missing default followed by a valid one",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/png;")},
          {at(userConfig, "mimeapps.list"), "[Default Applications]\nimage/png=gone.desktop;b.desktop;\n"}},
         "image/png",
         {"a.desktop", "b.desktop"},
         "b.desktop"},
        {"desktop-specific default",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/png;")},
          {at(sys1, "c.desktop"), App("image/png;")},
          {at(userConfig, "mimeapps.list"), "[Default Applications]\nimage/png=a.desktop\n"},
          {at(userConfig, "testde-mimeapps.list"), "[Default Applications]\nimage/png=b.desktop\n"},
          {at(userConfig, "otherde-mimeapps.list"), "[Default Applications]\nimage/png=c.desktop\n"}},
         "image/png",
         {"a.desktop", "b.desktop", "c.desktop"},
         "b.desktop"},
        {"defaults follow the folders' precedence",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/png;")},
          {at(sys2, "mimeapps.list"), "[Default Applications]\nimage/png=a.desktop\n"},
          {at(systemConfig, "mimeapps.list"), "[Default Applications]\nimage/png=b.desktop\n"}},
         "image/png",
         {"a.desktop", "b.desktop"},
         "b.desktop"},
        {"data-folder lists come after the applications of more important folders",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys2, "b.desktop"), App("image/jpeg;")},
          {at(sys2, "mimeapps.list"), "[Added Associations]\nimage/png=b.desktop\n"}},
         "image/png",
         {"a.desktop", "b.desktop"},
         "a.desktop"},
        {"parent type comes after the type",
         {{at(sys1, "a.desktop"), App("image/x-portable-anymap;")},
          {at(sys1, "b.desktop"), App("image/x-portable-pixmap;")}},
         "image/x-portable-pixmap",
         {"b.desktop", "a.desktop"},
         "b.desktop"},
        {"parent type alone",
         {{at(sys1, "a.desktop"), App("image/x-portable-anymap;")}},
         "image/x-portable-pixmap",
         {"a.desktop"},
         "a.desktop"},
        {"aliased type",
         {{at(sys1, "a.desktop"), App("image/pjpeg;")},
          {at(sys1, "b.desktop"), App("text/plain;")},
          {at(userConfig, "mimeapps.list"), "[Added Associations]\nIMAGE/PJPEG=b.desktop\n"}},
         "image/jpeg",
         {"b.desktop", "a.desktop"},
         "b.desktop"},
        {"own entry left out",
         {{at(sys1, "orrelin.desktop"), App("image/png;")},
          {at(sys1, "z.desktop"), App("image/png;")},
          {at(userConfig, "mimeapps.list"), "[Default Applications]\nimage/png=orrelin.desktop;\n"}},
         "image/png",
         {"z.desktop"},
         "z.desktop"},
        {"a list cannot add an application installed above it",
         {{at(sys1, "a.desktop"), App("image/jpeg;")},
          {at(sys2, "b.desktop"), App("image/png;")},
          {at(sys2, "mimeapps.list"),
           "[Added Associations]\nimage/png=a.desktop;\n[Default Applications]\nimage/png=a.desktop\n"}},
         "image/png",
         {"b.desktop"},
         "b.desktop"},
        {"a list can add an application installed below it",
         {{at(sys2, "b.desktop"), App("image/jpeg;")},
          {at("home/.local/share/", "applications/mimeapps.list"),
           "[Added Associations]\nimage/png=b.desktop;\n"}},
         "image/png",
         {"b.desktop"},
         "b.desktop"},
        {"a desktop's own list neither adds nor removes",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/jpeg;")},
          {at(userConfig, "testde-mimeapps.list"),
           "[Added Associations]\nimage/png=b.desktop;\n[Removed Associations]\nimage/png=a.desktop;\n"}},
         "image/png",
         {"a.desktop"},
         "a.desktop"},
        {"a default that does not open the type is passed over",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "b.desktop"), App("image/jpeg;")},
          {at(userConfig, "testde-mimeapps.list"), "[Default Applications]\nimage/png=b.desktop\n"}},
         "image/png",
         {"a.desktop"},
         "a.desktop"},
        {"a removed association takes the default with it",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(sys1, "c.desktop"), App("image/png;")},
          {at(userConfig, "mimeapps.list"),
           "[Removed Associations]\nimage/png=c.desktop;\n[Default Applications]\nimage/png=c.desktop\n"}},
         "image/png",
         {"a.desktop"},
         "a.desktop"},
        {"no handlers of arbitrary bytes for a picture",
         {{at(sys1, "hex.desktop"), App("application/octet-stream;")},
          {at(sys1, "z.desktop"), App("image/png;")}},
         "image/png",
         {"z.desktop"},
         "z.desktop"},
        {"handlers of arbitrary bytes for such a file",
         {{at(sys1, "hex.desktop"), App("application/octet-stream;")}},
         "application/octet-stream",
         {"hex.desktop"},
         "hex.desktop"},
        {"no desktop named: neither OnlyShowIn nor NotShowIn filters",
         {{at(sys1, "a.desktop"), App("image/png;", "OnlyShowIn=OtherDE;\n")},
          {at(sys1, "b.desktop"), App("image/png;", "NotShowIn=TestDE;\n")}},
         "image/png",
         {"a.desktop", "b.desktop"},
         "a.desktop",
         true},
        {"broken files are skipped",
         {{at(sys1, "a.desktop"), App("image/png;")},
          {at(userApps, "a.desktop"), "Name=no group\n"},
          {at(sys1, "junk.desktop"), bytes("\xff\xfe\x00junk[")},
          {at(userConfig, "mimeapps.list"), bytes("\xff\x00[Added Associations\nimage/png=\n=;;\n")}},
         "image/png",
         {"a.desktop"},
         "a.desktop"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew in every round, so that no file from one case can affect the next.
        test::FakeDesktop desktop;
        // The Exec line written by App() names viewer, so that program has to be there. The
        // TryExec case names missing-program instead, which is never added, and expects its entry
        // to be left out.
        desktop.AddProgram(QStringLiteral("viewer"));
        // Everything is written before applications is built below, so the result does not depend
        // on when the files are read.
        for (const auto &[path, text] : c.Files)
            desktop.Write(path, text);
        // A copy that can be changed per case. The expectations count on TestDE being the current
        // desktop: OnlyShowIn=TestDE keeps an entry, NotShowIn=TestDE drops it, and
        // testde-mimeapps.list is used for defaults while otherde-mimeapps.list is not.
        XdgEnvironment env = desktop.Environment();
        if (c.NoDesktopNamed)
            env.CurrentDesktops.clear();
        const DesktopApplications applications(env);
        const QString type = QString::fromUtf8(c.Type);
        EXPECT_EQ(Ids(applications.ApplicationsFor(type)), c.Expected);
        const DesktopEntry *preferred = applications.DefaultFor(type);
        // DefaultFor can return null, as when the only application is hidden. That becomes a null
        // QString, which Qt compares equal to the empty one built from "".
        EXPECT_EQ(preferred ? preferred->Id : QString(), QString::fromUtf8(c.Default));
    }
}

} // namespace
} // namespace orrelin
