// SPDX-License-Identifier: MIT
// The profile-file reader and writer: any bytes read as a file, every name the file holds
// looked up, then one value written, the file replaced and read back.
#include "FuzzSupport.h"
#include "platform/IniFile.h"

#include <QStringList>

#include <utility>
#include <vector>

using namespace orrelin;

namespace {

// The key names the file's lines hold, as a reader of the file would spell them; lines the
// reader takes for sections or comments are left out.
QStringList KeyNames(const QByteArray &data, qsizetype limit)
{
    QStringList keys;
    const QByteArray text = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // A key that looks like a section or a comment cannot be written as itself.
        const QString key = QString::fromUtf8(line.left(eq)).trimmed();
        if (key.startsWith(u'[') || key.startsWith(u';') || key.startsWith(u'#'))
            continue;
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
        if (keys.size() >= limit)
            break;
    }
    return keys;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = fuzz::ScratchFolder() + QStringLiteral("/values.ini");
    fuzz::WriteInput(path, data, size);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    IniFile ini(path);
    QStringList sections = ini.SectionNames();
    const QStringList keys = KeyNames(bytes, 4);
    if (sections.size() > 4)
        sections.resize(4);

    struct Read {
        QString Section, Key, Value;
    };
    std::vector<Read> before;
    for (const QString &section : std::as_const(sections)) {
        ORRELIN_FUZZ_CHECK(ini.SectionExists(section));
        for (const QString &key : keys) {
            const QString value = ini.ReadString(section, key, QStringLiteral("\x01missing"));
            ORRELIN_FUZZ_CHECK(value.size() <= MaxIniValueLength);
            (void)ini.ReadInteger(section, key, -7);
            before.push_back({section, key, value});
        }
    }

    // Write one value where the file already has names, or a new section when it has none.
    const QString section = sections.value(0, QStringLiteral("fuzz"));
    const QString key = keys.value(0, QStringLiteral("FuzzKey"));
    // A name that could not stand on one line is refused, and its value stays as it was.
    const QString previous = ini.ReadString(section, key, QString());
    const bool stored = ini.WriteString(section, key, QStringLiteral("written value"));
    const QString written = stored ? QStringLiteral("written value") : previous;
    const QString number = QStringLiteral("FuzzNumber");
    const bool writesNumber = !SameName(key, number) && ini.WriteInteger(section, number, -123);
    ORRELIN_FUZZ_CHECK(ini.ReadString(section, key, QString()) == written);
    ORRELIN_FUZZ_CHECK(ini.UpdateFile());

    // Read back from disk: the written values are there and every other value is as it was.
    const IniFile again(path);
    ORRELIN_FUZZ_CHECK(again.ReadString(section, key, QString()) == written);
    ORRELIN_FUZZ_CHECK(!writesNumber || again.ReadInteger(section, number, 0) == -123);
    for (const Read &r : before) {
        if (SameName(r.Section, section) && (SameName(r.Key, key) || SameName(r.Key, number)))
            continue;
        ORRELIN_FUZZ_CHECK(again.ReadString(r.Section, r.Key, QStringLiteral("\x01missing")) == r.Value);
    }
    return 0;
}
