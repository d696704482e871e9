// SPDX-License-Identifier: MIT
// Keeps the one-pixel frames of the scroll areas in a window whole at
// fractional screen scales (1.25, 1.5). The style draws such a frame as a
// hairline on the frame's outer edge; at those scales the hairline falls on a
// device pixel that the widget's own clip or its viewport, both rounded
// outwards, takes over, and one side of the frame vanishes. Filling the whole
// logical pixel of each side always leaves it at least one device pixel.
#pragma once

class QWidget;

namespace zerbin::ui {

void KeepFramesWhole(QWidget* window);

}  // namespace zerbin::ui
