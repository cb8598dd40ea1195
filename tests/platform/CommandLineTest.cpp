// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include <gtest/gtest.h>

namespace orrelin {
namespace {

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
        const Answer answer = !text                                 ? Answer::None
                              : text->startsWith(u"Usage: orrelin") ? Answer::Help
                              : *text == VersionText() + u'\n'      ? Answer::Version
                                                                    : Answer::None;
        EXPECT_EQ(answer, c.Expected) << c.Arguments.join(u' ').toStdString();
    }
    EXPECT_TRUE(VersionText().startsWith(u"Orrelin "));
    EXPECT_GT(VersionText().size(), 8);
}

} // namespace
} // namespace orrelin
