// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>

namespace orrelin::bench {

// A photo-like picture: gradients with grain, so no decoder or painter meets flat colour. With
// marker, a block of magenta (255, 0, 255) covers the middle quarter of each side, where the
// start-up probe looks for the picture.
[[nodiscard]] QImage Photo(QSize size, bool alpha = false, bool marker = false);
// The same with the block in the given colour, so pictures of one folder can be told apart.
[[nodiscard]] QImage Photo(QSize size, QRgb marker);

} // namespace orrelin::bench
