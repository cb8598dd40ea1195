// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace orrelin {

class ToolbarLink;

// One skinned toolbar button: its rectangle on the toolbar, its action name and one picture per
// state. Its clickable shape is the visible shape of the picture it shows.
class TSkinButton {
public:
    explicit TSkinButton(ToolbarLink *middle) : Middle(middle) {}
    virtual ~TSkinButton() = default;
    TSkinButton(const TSkinButton &) = delete;
    TSkinButton &operator=(const TSkinButton &) = delete;

    QImage NormalImage;
    QImage MouseOverImage;
    QImage InactiveImage;
    QImage SelectedImage;
    // The double-density variants, at device pixel ratio 2; empty where the set has none.
    QImage NormalDouble;
    QImage MouseOverDouble;
    QImage InactiveDouble;
    QImage SelectedDouble;
    ToolbarLink *const Middle;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    QString Action;
    bool Selected = false;
    bool MouseOver = false;

    // The button's rectangle on the toolbar, moved and cut where its edges would pass the
    // integer range: a set's numbers can be anything.
    [[nodiscard]] QRect Rect() const;

    // The picture of the current state: inactive application, then mouse over, then selected,
    // then normal.
    [[nodiscard]] const QImage &StateImage() const;
    // The state picture to draw at ratio device pixels per point: at 2 its double-density
    // variant where it has one, taking the room of the state picture; else the state picture.
    [[nodiscard]] QImage StateImage(int ratio) const;
    // Whether any state picture has a double-density variant.
    [[nodiscard]] bool HasDoubleDensity() const;
    // Whether the state picture has a visible pixel at (x, y), counted from the button's corner
    // on the picture's own pixels (the picture is not scaled for the test).
    [[nodiscard]] bool HitTest(int x, int y) const;
    // Draws the state picture at ratio stretched into rect, which is in points.
    void DrawState(QPainter &painter, const QRect &rect, int ratio = 1) const;
    // Redraws the button on the toolbar at once: the background under it, then its picture.
    void DrawToDC() const;
    // Runs the button's command; an unknown action does nothing.
    void ExecuteAction() const;
};

// The action name lower-cased on the ASCII letters alone, as action names are matched.
[[nodiscard]] QString AsciiLower(const QString &text);

} // namespace orrelin
