// SPDX-License-Identifier: MIT
#include "desktop/KeyFileLine.h"

#include <QStringList>

namespace orrelin {

// Splits key file text into trimmed, classified lines, which lets callers track groups and entries
// without parsing again. Nothing is rejected: a line that fits neither form is kept as Other.
std::vector<KeyFileLine> KeyFileLines(const QByteArray &text)
{
    std::vector<KeyFileLine> lines;
    const QStringList rawLines = QString::fromUtf8(text).split(u'\n');
    for (const QString &line : rawLines) {
        QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        KeyFileLine parsed;
        if (trimmed.startsWith(u'[')) {
            parsed.What = KeyFileLine::Kind::Group;
        } else if (const qsizetype equals = line.indexOf(u'='); equals > 0) {
            parsed.What = KeyFileLine::Kind::Entry;
            parsed.Key = line.left(equals).trimmed();
            // Only the first "=" divides the line: "Exec=app --size=2" gives the value "app
            // --size=2".
            parsed.Value = line.mid(equals + 1).trimmed();
        }
        parsed.Text = std::move(trimmed);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

} // namespace orrelin
