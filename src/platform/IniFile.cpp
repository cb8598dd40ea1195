// SPDX-License-Identifier: MIT
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <limits>
#include <unistd.h>

namespace orrelin {

namespace {

constexpr QByteArrayView Bom = "\xEF\xBB\xBF";

// Only the file's first bytes can be a byte order mark, and the constructor takes those off. One
// further in is a character of a name or value like any other: skipping it, as a plain decode
// does, would make a value written with a leading U+FEFF read back without it. Stateless, so a
// broken sequence at the end still gives its replacement character.
QString Decode(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<QString> SectionName(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return Decode(t.mid(1, close - 1)).trimmed();
}

bool IsComment(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Splits "key=value" into its trimmed parts; nullopt for lines without "=".
std::optional<std::pair<QString, QString>> KeyValue(const QByteArray &line)
{
    if (IsComment(line))
        return std::nullopt;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return std::pair{Decode(line.left(eq)).trimmed(), Decode(line.mid(eq + 1)).trimmed()};
}

// Hand-written profiles quote values ("Skins\Default", 'Title'); one enclosing pair of the same
// quote is not part of the value. An unbalanced quote, or one inside, is.
QString WithoutEnclosingQuotes(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The text to store for value so that it reads back unchanged: a value that a read would trim or
// unquote goes inside one pair of double quotes.
QString StoredValue(const QString &value)
{
    if (value != value.trimmed() || WithoutEnclosingQuotes(value) != value)
        return u'"' + value + u'"';
    return value;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<quint64> ParseDigits(QStringView digits, int base)
{
    if (digits.isEmpty() || digits.size() > 20)
        return std::nullopt;
    bool ok = false;
    const quint64 v = digits.toULongLong(&ok, base);
    // toULongLong accepts a leading sign or "0x" of its own; only bare digits are wanted here.
    if (!ok || digits.front() == u'+' || digits.front() == u'-' || digits.contains(u'x') ||
        digits.contains(u'X'))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<int> ParseProfileInteger(const QString &text)
{
    QStringView s(text);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.startsWith(u'$') || ((s.startsWith(u"0x") || s.startsWith(u"0X")) && s.size() > 2)) {
        const auto v = ParseDigits(s.mid(s.front() == u'$' ? 1 : 2), 16);
        // Hexadecimal text names a 32-bit pattern: $FFFFFFFF is -1.
        if (!v || *v > std::numeric_limits<quint32>::max())
            return std::nullopt;
        const auto bits = static_cast<qint64>(static_cast<qint32>(static_cast<quint32>(*v)));
        const qint64 value = negative ? -bits : bits;
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    const auto v = ParseDigits(s, 10);
    if (!v)
        return std::nullopt;
    constexpr quint64 maxMagnitude = quint64(std::numeric_limits<int>::max()) + 1;
    if (*v > maxMagnitude || (!negative && *v == maxMagnitude))
        return std::nullopt;
    return negative ? static_cast<int>(-static_cast<qint64>(*v)) : static_cast<int>(*v);
}

IniFile::IniFile(QString fileName) : Path(std::move(fileName))
{
    // Opening a fifo waits for a writer that may never come, and a device may never end: only
    // a regular file is read, anything else reads as a missing file.
    if (!QFileInfo(Path).isFile())
        return;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray data = file.readAll();
    if (data.startsWith(Bom)) {
        HasBom = true;
        data.remove(0, Bom.size());
    }
    if (data.contains("\r\n"))
        LineEnd = "\r\n";
    Lines = data.split('\n');
    if (!Lines.isEmpty() && Lines.back().isEmpty())
        Lines.removeLast(); // the split of a final line end
    for (QByteArray &line : Lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
}

IniFile::Location IniFile::Find(const QString &section, const QString &key) const
{
    Location at;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (const auto name = SectionName(Lines[i])) {
            if (at.SectionLine >= 0)
                break; // the first section of that name is the one that counts
            if (SameName(*name, section)) {
                at.SectionLine = i;
                at.InsertAt = i + 1;
            }
            continue;
        }
        if (at.SectionLine < 0)
            continue;
        if (!Lines[i].trimmed().isEmpty())
            at.InsertAt = i + 1;
        if (at.KeyLine < 0) {
            if (const auto kv = KeyValue(Lines[i]); kv && SameName(kv->first, key))
                at.KeyLine = i;
        }
    }
    return at;
}

const IniFile::LineIndex &IniFile::Index() const
{
    if (Lookup)
        return *Lookup;
    Lookup.emplace();
    QHash<QString, qsizetype> *keys = nullptr;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        if (const auto name = SectionName(Lines[i])) {
            // The first section of that name is the one that counts.
            const QString folded = name->toCaseFolded();
            keys = Lookup->contains(folded) ? nullptr : &(*Lookup)[folded];
            continue;
        }
        if (keys) {
            // The first of a key counts too.
            if (const auto kv = KeyValue(Lines[i]); kv && !keys->contains(kv->first.toCaseFolded()))
                keys->insert(kv->first.toCaseFolded(), i);
        }
    }
    return *Lookup;
}

std::optional<QString> IniFile::RawValue(const QString &section, const QString &key) const
{
    const LineIndex &index = Index();
    const auto keys = index.constFind(section.toCaseFolded());
    if (keys == index.cend())
        return std::nullopt;
    const auto line = keys->constFind(key.toCaseFolded());
    if (line == keys->cend())
        return std::nullopt;
    return WithoutEnclosingQuotes(KeyValue(Lines[*line])->second);
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString value = RawValue(section, key).value_or(defaultValue);
    if (value.size() > MaxIniValueLength) {
        qsizetype cut = MaxIniValueLength;
        if (value.at(cut - 1).isHighSurrogate())
            --cut; // never leave half a character behind
        value.truncate(cut);
    }
    return value;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto raw = RawValue(section, key);
    if (!raw)
        return defaultValue;
    return ParseProfileInteger(raw->left(MaxIniValueLength)).value_or(defaultValue);
}

bool IniFile::SectionExists(const QString &section) const
{
    return Index().contains(section.toCaseFolded());
}

QStringList IniFile::SectionNames() const
{
    QStringList names;
    for (const QByteArray &line : Lines) {
        if (const auto name = SectionName(line))
            names.append(*name);
    }
    return names;
}

bool IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLine = [](const QString &text) {
        return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
    };
    if (breaksLine(section) || breaksLine(key) || breaksLine(value) || key.contains(u'=') ||
        section.contains(u']'))
        return false;
    Lookup.reset();
    const Location at = Find(section, key);
    if (at.KeyLine >= 0) {
        // Keep the key's spelling as the file has it.
        const QByteArray &old = Lines[at.KeyLine];
        Lines[at.KeyLine] = old.left(old.indexOf('=')).trimmed() + '=' + StoredValue(value).toUtf8();
        return true;
    }
    const QByteArray line = key.toUtf8() + '=' + StoredValue(value).toUtf8();
    if (at.SectionLine >= 0) {
        Lines.insert(at.InsertAt, line);
        return true;
    }
    Lines.append('[' + section.toUtf8() + ']');
    Lines.append(line);
    return true;
}

bool IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::UpdateFile()
{
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray data;
    if (HasBom)
        data += Bom;
    for (const QByteArray &line : std::as_const(Lines)) {
        data += line;
        data += LineEnd;
    }
    if (file.write(data) != data.size())
        return false;
    // Qt 6.4's QSaveFile renames the temporary over the file even when the last buffered write
    // failed in commit (a full disk), leaving a cut file behind. Every byte is made to reach the
    // disk first; on any failure the temporary is dropped and the old file stays whole.
    // A file system that cannot sync (EINVAL) has written what it will.
    if (!file.flush() || (::fsync(file.handle()) != 0 && errno != EINVAL)) {
        file.cancelWriting(); // the temporary is removed, the file left alone
        return false;
    }
    return file.commit();
}

} // namespace orrelin
