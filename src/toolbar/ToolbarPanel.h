// SPDX-License-Identifier: MIT
#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace orrelin {

struct ButtonSet;
struct SkinImage;
class TSkinButton;
class ToolbarLink;

// The toolbar above the picture panel: the buttons of a button set over the skin's background,
// composed into one canvas and shown in one piece; hover, tooltips, clicks, the overflow button
// of a toolbar too narrow for its set, and the set menu on a right click. It reaches the window
// that holds it through its ToolbarLink, as its buttons do.
class ToolbarPanel : public QWidget {
    Q_OBJECT

public:
    ToolbarPanel(QWidget *parent, ToolbarLink *middle);
    ~ToolbarPanel() override;

    ToolbarLink *const Middle;
    std::optional<QImage> ToolbarBackground; // the skin's background fitted to the toolbar, made on demand
    std::vector<std::unique_ptr<TSkinButton>> ButtonList; // in the order of their sections
    bool MoreHover = false; // the pointer is over the overflow button of a toolbar too narrow for its set

    // The picture the toolbar's background is made from, the skin's, with its double-density
    // variant.
    void SetSkinBackground(const SkinImage &background);
    // 2 on a screen of two device pixels per point or more where the skin's background or a
    // button has a double-density picture: the toolbar is then also composed at that density
    // and shown from it. Else 1.
    [[nodiscard]] int DenseRatio() const;
    // The set in use, as the settings name it: a folder relative to the program folder.
    QString ButtonSetDir;
    // The toolbar's height, the set's when it gives one.
    [[nodiscard]] int ToolbarHeight() const { return Height; }
    void SetToolbarHeight(int height);
    // Makes the buttons from the set named by ButtonSetDir, read at once, or from set: the mode
    // buttons selected after the mode, the height the set's when it gives one. Repainting is
    // left to the caller.
    void LoadButtonSet();
    void ApplyButtonSet(const ButtonSet &set);
    // Reads the set in buttonSetDir off the GUI thread, then puts it in use and repaints; a
    // switch asked for while another reads takes its place.
    void SwitchButtonSet(const QString &buttonSetDir);
    [[nodiscard]] bool ButtonSetSwitching() const { return PendingButtonSet != nullptr; }
    // Switches to the button set in the folder of that name under Buttons.
    void DUMMYITEM1Click(const QString &folder);
    // The first shown button, in list order, whose rectangle (both edges included) holds (x, y)
    // and whose state picture is visible there; null when there is none or the overflow button
    // is there.
    [[nodiscard]] TSkinButton *ToolbarButtonAt(int x, int y) const;
    // Draws one button on the toolbar at once, over its own piece of the background.
    void DrawButtonAtOnce(const TSkinButton &button);
    // Redraws every button at once in list order, as after a change of look.
    void RedrawButtons();
    // Selects the mode buttons after moveMode and redraws them.
    void UpdateModeButtons(bool moveMode);
    void ToolbarMouseMove(int x, int y);
    void ToolbarMouseUp(Qt::MouseButton button, int x, int y);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The toolbar background at the toolbar's current size, made anew when the size changed.
    const QImage &FittedToolbarBackground();
    void ComposeToolbar();
    // Puts button's background back on canvas and draws its state at ratio over it.
    void DrawButtonOn(QImage &canvas, const QImage &background, const TSkinButton &button, int ratio) const;
    void ShowMoreCommands();
    // Lists the button sets at the pointer and switches to the one chosen.
    void ShowButtonSetMenu();

    QImage SkinBackground;
    QImage SkinBackgroundDouble;
    QImage DenseBackground;          // the toolbar's background at DenseRatio, made on demand
    QImage ToolbarCanvas;            // the toolbar as last composed and shown
    QImage DenseCanvas;              // its twin at DenseRatio, shown in its place; null at 1
    bool ToolbarShowsCanvas = false; // a paint shows the canvas as it stands
    int Height = 53;
    // The read of a set asked for from the menu, while it runs.
    std::unique_ptr<QFutureWatcher<std::shared_ptr<const ButtonSet>>> PendingButtonSet;
};

} // namespace orrelin
