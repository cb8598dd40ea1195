// SPDX-License-Identifier: MIT
#include "app/ViewerCommands.h"

#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace orrelin {
namespace {

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Keypad = Qt::KeypadModifier;

TEST(KeyCommandsTest, EveryBoundKeyReachesACommandThatExists)
{
    ASSERT_FALSE(KeyBindings().empty());
    for (const KeyBinding &binding : KeyBindings()) {
        const std::string key = QKeySequence(binding.Key).toString().toStdString();
        // A binding that a press cannot reach (one Shift is stripped from, or hidden behind an
        // earlier one) fails here.
        EXPECT_EQ(ActionForKey(binding.Key).toStdString(), binding.Action) << key;
        // The keypad's twin of a key runs the same command.
        const QKeyCombination onKeypad(binding.Key.keyboardModifiers() | Keypad, binding.Key.key());
        EXPECT_EQ(ActionForKey(onKeypad).toStdString(), binding.Action) << key;
        EXPECT_FALSE(CommandTitle(QString::fromLatin1(binding.Action)).isEmpty()) << binding.Action;
    }
}

TEST(KeyCommandsTest, NoKeyRunsTwoCommands)
{
    QSet<int> seen;
    for (const KeyBinding &binding : KeyBindings()) {
        EXPECT_FALSE(seen.contains(binding.Key.toCombined()))
            << QKeySequence(binding.Key).toString().toStdString();
        seen.insert(binding.Key.toCombined());
    }
}

TEST(KeyCommandsTest, ShiftCountsOnlyWhereItIsPartOfTheKey)
{
    const struct {
        QKeyCombination Key;
        QKeyCombination SameAs; // the key press answered alike; none for a key nobody answers
    } cases[] = {
        // "+" is shifted on some keyboards and not on others.
        {Shift | Qt::Key_Plus, Qt::Key_Plus},
        {Ctrl | Shift | Qt::Key_Plus, Ctrl | Qt::Key_Plus},
        {Shift | Qt::Key_Equal, Qt::Key_Equal},
        {Shift | Qt::Key_Minus, Qt::Key_Minus},
        {Ctrl | Shift | Qt::Key_0, Ctrl | Qt::Key_0},
        // Elsewhere Shift makes another key, bound or not.
        {Shift | Qt::Key_Space, {}},
        {Qt::AltModifier | Qt::Key_Right, {}},
        {Qt::MetaModifier | Qt::Key_Left, {}},
        {Ctrl | Shift | Qt::Key_Delete, {}},
        {Qt::Key_F10, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QKeySequence(c.Key).toString().toStdString());
        const QString expected = c.SameAs == QKeyCombination() ? QString() : ActionForKey(c.SameAs);
        if (c.SameAs != QKeyCombination()) {
            EXPECT_FALSE(expected.isEmpty());
        }
        EXPECT_EQ(ActionForKey(c.Key), expected);
    }
    // Shift does tell apart two bound keys.
    EXPECT_NE(ActionForKey(Shift | Qt::Key_R), ActionForKey(Qt::Key_R));
    EXPECT_NE(ActionForKey(Shift | Qt::Key_Delete), ActionForKey(Qt::Key_Delete));
}

TEST(KeyCommandsTest, TheMainCommandsHaveAKey)
{
    // The commands a viewer is unusable without from the keyboard.
    for (const char *action : {"next", "prev", "zoomin", "zoomout", "escape", "close", "open"}) {
        const auto bound = std::find_if(KeyBindings().begin(), KeyBindings().end(), [&](const KeyBinding &b) {
            return QByteArrayView(b.Action) == action;
        });
        EXPECT_NE(bound, KeyBindings().end()) << action;
    }
}

TEST(KeyCommandsTest, ToolTipsNameTheCommandAndItsFirstKey)
{
    const struct {
        const char *Action;
        const char *ToolTip;
    } cases[] = {
        {"next", "Next picture (Right)"},
        {"Prev", "Previous picture (Left)"},
        {"ZOOMIN", "Zoom in (+)"},
        {"zoomactual", "Actual size (1)"},
        {"rotate90left", "Turn a quarter left (Shift+R)"},
        {"open", "Open a picture (Ctrl+O)"},
        {"trash", "Move to the trash (Del)"},
        {"selectmode", "Select mode (S)"},
        // A command no key runs shows its title alone; an unknown one nothing.
        {"rotate180right", "Turn halfway"},
        {"rotate270right", "Turn three quarters right"},
        {"fly", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommandToolTip(QString::fromLatin1(c.Action)).toStdString(), c.ToolTip) << c.Action;
}

} // namespace
} // namespace orrelin
