// SPDX-License-Identifier: MIT
// An Exec value: the first line of the input is the value (escapes already undone, as the
// desktop-file reader leaves it), the rest the file name and the fields it may name.
#include "FuzzSupport.h"
#include "desktop/ExecLine.h"

#include <QStringList>

#include <algorithm>

using namespace orrelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parts = text.split(u'\x1f'); // unit separator: rarely part of a value
    const QString exec = parts.value(0);
    const ExecFields fields{parts.value(2), parts.value(3), parts.value(4)};

    for (const QString &file : {parts.value(1), QString(), QStringLiteral("/tmp/a b\"c'$d;%f.png")}) {
        const std::optional<QStringList> argv = ExpandExecLine(exec, file, fields);
        if (!argv)
            continue;
        ORRELIN_FUZZ_CHECK(!argv->isEmpty() && !argv->front().isEmpty());
        // The file is named: given whole as one argument, or inside one the value spells out.
        if (!file.isEmpty()) {
            const bool named = std::any_of(argv->begin() + 1, argv->end(),
                                           [&](const QString &arg) { return arg.contains(file); });
            ORRELIN_FUZZ_CHECK(named);
        }
        (void)FindProgram(argv->front(), {QStringLiteral("/usr/bin")});
    }
    return 0;
}
