// SPDX-License-Identifier: MIT
// A desktop file: any bytes read from an applications folder as the file's menu reads them,
// checked for this session and turned into the command that would open a picture.
#include "FuzzSupport.h"
#include "desktop/DesktopEntry.h"

using namespace orrelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("/applications");
    const QString path = folder + QStringLiteral("/fuzz-viewer.desktop");
    fuzz::WriteInput(path, data, size);

    // A session whose PATH holds only system folders: nothing the input names gets started.
    XdgEnvironment env;
    env.Home = fuzz::ScratchFolder();
    env.DataHome = fuzz::ScratchFolder();
    env.CurrentDesktops = {QStringLiteral("GNOME"), QStringLiteral("XFCE")};
    env.ExecutablePath = {QStringLiteral("/usr/bin"), QStringLiteral("/bin")};

    for (const QString &locale :
         {QStringLiteral("sr_RS.UTF-8@latin"), QStringLiteral("de"), QStringLiteral("C")}) {
        env.MessagesLocale = locale;
        const std::optional<DesktopEntry> entry =
            ReadDesktopEntry(path, QStringLiteral("fuzz-viewer.desktop"), env.MessagesLocale);
        if (!entry)
            continue;
        ORRELIN_FUZZ_CHECK(entry->FilePath == path);
        for (const QStringList *list : {&entry->MimeTypes, &entry->OnlyShowIn, &entry->NotShowIn}) {
            for (const QString &item : *list)
                ORRELIN_FUZZ_CHECK(!item.isEmpty());
        }
        (void)IsValidApplication(*entry, env);
        const QString picture = QStringLiteral("/tmp/a picture; $(x) 'q\".png");
        if (const std::optional<LaunchCommand> command = CommandFor(*entry, picture, env)) {
            ORRELIN_FUZZ_CHECK(command->Program.startsWith(u'/'));
            // The file reaches the program as data: never as the program, never cut up.
            ORRELIN_FUZZ_CHECK(command->Program != picture);
        }
    }
    return 0;
}
