// SPDX-License-Identifier: MIT
// A button set's description: any bytes as the values.ini of a set folder, read as the toolbar
// reads a set (the count, the height, every button's section and the pictures it names).
#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "toolbar/ButtonSet.h"
#include "toolbar/SkinButton.h"
#include "toolbar/ToolbarRules.h"

#include <QPainter>

#include <algorithm>

using namespace orrelin;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::StartGuiApplication(argc, argv);
    // One small picture for the sets that name it, so drawing has something to stretch.
    QImage dot(3, 2, QImage::Format_ARGB32);
    dot.fill(QColor(10, 200, 30, 128));
    dot.save(fuzz::ScratchFolder() + QStringLiteral("/Buttons/Fuzz/dot.png"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString programFolder = fuzz::ScratchFolder();
    const QString setDir = QStringLiteral("Buttons\\Fuzz"); // as settings files store it
    fuzz::WriteInput(programFolder + QStringLiteral("/Buttons/Fuzz/values.ini"), data, size);

    const IniFile ini(JoinPath(JoinPath(programFolder, setDir), QStringLiteral("values.ini")));
    const int declared = ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("NumOfButtons"), 0);
    const std::vector<int> described = DescribedButtons(ini, declared);
    ORRELIN_FUZZ_CHECK(described.size() <= std::size_t(std::max(declared, 0)));
    ORRELIN_FUZZ_CHECK(std::is_sorted(described.begin(), described.end()));
    for (const int i : described)
        ORRELIN_FUZZ_CHECK(i >= 0 && i < declared);

    // The set as a switch reads it, and the toolbar as the middle window lays it out: at most as
    // tall as a 400-pixel window.
    const std::shared_ptr<const ButtonSet> set = ReadButtonSet(JoinPath(programFolder, setDir));
    ORRELIN_FUZZ_CHECK(set->Buttons.size() == described.size());
    const QSize toolbar(640, std::clamp(set->ToolbarHeight.value_or(53), 0, 400));
    QImage canvas = MakeToolbarBackground(QImage(), toolbar).copy();
    QPainter painter;
    if (!canvas.isNull())
        painter.begin(&canvas);
    for (const ButtonDescription &description : set->Buttons) {
        TSkinButton button(nullptr);
        button.X = description.X;
        button.Y = description.Y;
        button.Width = description.Width;
        button.Height = description.Height;
        (void)AsciiLower(description.Action);
        const QRect rect = button.Rect();
        // The state pictures drawn into the button's rectangle, as a redraw does.
        if (painter.isActive()) {
            for (const QImage *image : {&description.NormalImage, &description.MouseOverImage,
                                        &description.InactiveImage, &description.SelectedImage}) {
                if (!image->isNull() && rect.width() <= 4096 && rect.height() <= 4096)
                    painter.drawImage(rect, *image);
            }
        }
    }
    return 0;
}
