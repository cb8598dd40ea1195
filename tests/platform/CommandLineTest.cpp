// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

// Checks how command-line arguments are sorted into requests for information, pictures and unknown
// options. One test passes argument lists to InformationRequested and classifies the text that
// comes back; the other passes them to ReadCommandLine and compares the pictures and the unknown
// option it reports. Both walk a table of cases, and a failing row prints its arguments joined by
// blanks.
TEST(CommandLineTest, HelpAndVersionAreAnsweredBeforeAnyPictureOpens)
{
    enum class Answer { None, Help, Version };
    const struct {
        QStringList Arguments;
        Answer Expected;
    } cases[] = {
        {{}, Answer::None},
        {{QStringLiteral("photo.jpg")}, Answer::None},
        {{QStringLiteral("--help")}, Answer::Help},
        {{QStringLiteral("-h")}, Answer::Help},
        {{QStringLiteral("photo.jpg"), QStringLiteral("--version")}, Answer::Version},
        {{QStringLiteral("-v")}, Answer::Version},
        {{QStringLiteral("--version"), QStringLiteral("--help")}, Answer::Version}, // the first one asked
        // After "--" every argument is a picture, however it is named.
        {{QStringLiteral("--"), QStringLiteral("--help")}, Answer::None},
        {{QStringLiteral("--helpful.png")}, Answer::None},
        {{QStringLiteral("./--help")}, Answer::None},
    };
    for (const auto &c : cases) {
        const std::optional<QString> text = InformationRequested(c.Arguments, QStringLiteral("orrelin"));
        // No text at all means nothing was asked. Help is known by its opening words alone, while
        // the version must match as a whole, line feed included. A text that is neither becomes
        // None, which fails a row that expects Help or Version.
        const Answer answer = !text                                 ? Answer::None
                              : text->startsWith(u"Usage: orrelin") ? Answer::Help
                              : *text == VersionText() + u'\n'      ? Answer::Version
                                                                    : Answer::None;
        EXPECT_EQ(answer, c.Expected) << c.Arguments.join(u' ').toStdString();
    }
    EXPECT_TRUE(VersionText().startsWith(u"Orrelin "));
    // "Orrelin " with its blank is 8 characters long, so a larger size means that something
    // follows the name.
    EXPECT_GT(VersionText().size(), 8);
}

TEST(CommandLineTest, PicturesAreTheArgumentsThatAreNoOptions)
{
    const struct {
        QStringList Arguments;
        // In the order given. An unknown option does not end the collecting: "a.png" after
        // "--frobnicate" is still expected here.
        QStringList Pictures;
        // Only the first unknown option is reported: with "-x" and "--y" both present, "-x" is
        // expected.
        QString Unknown;
    } cases[] = {
        {{}, {}, {}},
        {{QStringLiteral("a.png"), QStringLiteral("b.jpg")},
         {QStringLiteral("a.png"), QStringLiteral("b.jpg")},
         {}},
        {{QStringLiteral("--frobnicate"), QStringLiteral("a.png")},
         {QStringLiteral("a.png")},
         QStringLiteral("--frobnicate")},
        {{QStringLiteral("a.png"), QStringLiteral("-x"), QStringLiteral("--y")},
         {QStringLiteral("a.png")},
         QStringLiteral("-x")},
        {{QStringLiteral("--helpful.png")}, {}, QStringLiteral("--helpful.png")},
        // After "--" every argument names a picture, and the "--" itself none.
        {{QStringLiteral("--"), QStringLiteral("-a.png"), QStringLiteral("--")},
         {QStringLiteral("-a.png"), QStringLiteral("--")},
         {}},
        {{QStringLiteral("-"), QStringLiteral("./-a.png")},
         {QStringLiteral("-"), QStringLiteral("./-a.png")},
         {}},
        {{QStringLiteral("--help"), QStringLiteral("-v")}, {}, {}},
    };
    for (const auto &c : cases) {
        const CommandLine line = ReadCommandLine(c.Arguments);
        EXPECT_EQ(line.Pictures, c.Pictures) << c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(line.UnknownOption, c.Unknown) << c.Arguments.join(u' ').toStdString();
    }
    // The usage that follows the complaint begins with the same words by which the first test
    // recognises the help text.
    const QString text = UnknownOptionText(QStringLiteral("--frobnicate"), QStringLiteral("orrelin"));
    EXPECT_TRUE(text.startsWith(u"orrelin: unknown option --frobnicate\nUsage: orrelin"))
        << text.toStdString();
}

} // namespace
} // namespace orrelin
