// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace orrelin {

// One line of a freedesktop key file (desktop entries, mimeapps.list) that says something.
struct KeyFileLine {
    enum class Kind {
        Group, // "[name]"; Text holds the trimmed line, brackets included
        Entry, // "key=value" with something before the '='; Key and Value trimmed, Key may be blank
        Other  // anything else: no '=', or one at the very start
    };
    Kind What = Kind::Other;
    QString Text;
    QString Key;
    QString Value;
};

// The lines of a key file's UTF-8 text in order, blank lines and '#' comments left out.
[[nodiscard]] std::vector<KeyFileLine> KeyFileLines(const QByteArray &text);

} // namespace orrelin
