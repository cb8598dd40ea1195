// SPDX-License-Identifier: MIT
#include "frames/CaptionFields.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace orrelin {

namespace {

constexpr std::array FieldNames = {u"name", u"index", u"count", u"width", u"height", u"zoom", u"edited"};

QString Number(int value)
{
    return value > 0 ? QString::number(value) : QStringLiteral("?");
}

// The value of the field called name, or none when there is no such field.
std::optional<QString> FieldValue(QStringView name, const std::optional<CaptionFacts> &facts)
{
    if (std::find(FieldNames.begin(), FieldNames.end(), name) == FieldNames.end())
        return std::nullopt;
    if (!facts)
        return QString();
    if (name == u"name")
        return facts->Name;
    if (name == u"index")
        return Number(facts->Index);
    if (name == u"count")
        return Number(facts->Count);
    if (name == u"width")
        return Number(facts->Size.width());
    if (name == u"height")
        return Number(facts->Size.height());
    if (name == u"zoom")
        return Number(facts->ZoomPercent);
    return facts->Edited ? QStringLiteral("\u2022") : QString();
}

// Calls field for each known field of text and literal for each stretch between them, the
// doubled braces already made single.
template <typename Field, typename Literal> void Walk(const QString &text, Field field, Literal literal)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if ((c == u'{' || c == u'}') && i + 1 < text.size() && text[i + 1] == c) {
            literal(QStringView(text).mid(i, 1));
            i += 2;
            continue;
        }
        if (c == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close > i && field(QStringView(text).mid(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        literal(QStringView(text).mid(i, 1));
        ++i;
    }
}

} // namespace

QString FillCaption(const QString &text, const std::optional<CaptionFacts> &facts, const QString &idle)
{
    // Skins written before the fields have no braces: their text is drawn as it always was.
    if (!text.contains(u'{') && !text.contains(u'}'))
        return text;
    QString filled;
    bool named = false;
    Walk(
        text,
        [&](QStringView name) {
            const std::optional<QString> value = FieldValue(name, facts);
            if (!value)
                return false;
            filled += *value;
            named = true;
            return true;
        },
        [&](QStringView literal) { filled += literal; });
    return named && !facts ? idle : filled;
}

bool CaptionNamesPlace(const QString &text)
{
    bool place = false;
    Walk(
        text,
        [&](QStringView name) {
            place = place || name == u"index" || name == u"count";
            return FieldValue(name, std::nullopt).has_value();
        },
        [](QStringView) {});
    return place;
}

int ShownZoomPercent(QSize panel, const QRectF &source, QSize picture, QSize ownSize)
{
    if (panel.isEmpty() || !(source.width() > 0) || !(source.height() > 0) || picture.isEmpty() ||
        ownSize.isEmpty())
        return 0;
    // A source in a reduced copy's pixels stands for proportionally more of the picture's own.
    const double ownWidth = source.width() * ownSize.width() / picture.width();
    const double ownHeight = source.height() * ownSize.height() / picture.height();
    const double scale = std::min(panel.width() / ownWidth, panel.height() / ownHeight);
    return int(std::clamp(std::round(scale * 100), 0.0, double(INT_MAX)));
}

} // namespace orrelin
