// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orrelin {

// Longest string value a read returns; longer values are cut to this many characters.
inline constexpr int MaxIniValueLength = 2047;

// Converts profile-file integer text: optional sign, then decimal digits, or hexadecimal digits
// after "0x"/"0X" (text longer than two characters) or "$". Anything else, or a value outside
// 32 bits, gives nullopt.
[[nodiscard]] std::optional<int> ParseProfileInteger(const QString &text);

// A settings or description file in the classic profile format: [Section] headers and
// key=value lines. Names match without regard to case, values are trimmed and lose one pair of
// enclosing double or single quotes, and a missing file reads as empty. Writes keep every other line byte for
// byte and replace the file atomically.
class IniFile {
public:
    explicit IniFile(QString fileName);

    [[nodiscard]] const QString &FileName() const { return Path; }

    // The value of key in section, at most MaxIniValueLength characters; defaultValue when the
    // key is absent. A key present with an empty value gives "".
    [[nodiscard]] QString ReadString(const QString &section, const QString &key,
                                     const QString &defaultValue) const;
    // The key's integer value, or defaultValue when it is absent or does not convert.
    [[nodiscard]] int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    [[nodiscard]] bool SectionExists(const QString &section) const;
    // The names of the file's sections, in file order.
    [[nodiscard]] QStringList SectionNames() const;

    // Changes the in-memory copy; UpdateFile puts it on disk. A name or value that cannot stand
    // on one line of the file (a line end or NUL anywhere, "=" in the key, "]" in the section)
    // changes nothing and gives false: stored, it would split the line and plant keys of its own.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);

    // Writes the file through a temporary beside it and a rename, so a failure leaves the old
    // file whole. Returns false when the file could not be written.
    [[nodiscard]] bool UpdateFile();

private:
    struct Location {
        qsizetype SectionLine = -1; // index of the [Section] line, -1 when absent
        qsizetype KeyLine = -1;     // index of the key line, -1 when absent
        qsizetype InsertAt = -1;    // where a new key of that section goes
    };
    [[nodiscard]] Location Find(const QString &section, const QString &key) const;
    [[nodiscard]] std::optional<QString> RawValue(const QString &section, const QString &key) const;
    // The line of each key of each section, by names case-folded, as Find would find them.
    using LineIndex = QHash<QString, QHash<QString, qsizetype>>;
    [[nodiscard]] const LineIndex &Index() const;

    QString Path;
    QList<QByteArray> Lines;
    QByteArray LineEnd = "\n";
    bool HasBom = false;
    // Made at the first read and dropped at every write: a skin is read key by key, and a
    // search of the lines for each key cost more than the rest of reading it.
    mutable std::optional<LineIndex> Lookup;
};

} // namespace orrelin
