// SPDX-License-Identifier: MIT
// Where a secondary window opens: beside the main window where the screen has
// room for it, otherwise where it covers the main window least.
#pragma once

#include <QRect>
#include <QSize>

namespace zerbin::ui {

// The frame of a window `frame` large placed beside `beside` inside `room`
// (a screen's free area), `gap` apart: right of it, else left, below, above,
// the first place where it fits whole without covering it. Where none does,
// the place inside `room` that covers the least of `beside`. A window larger
// than `room` keeps to its top left corner.
QRect PlaceBeside(const QRect& beside, QSize frame, const QRect& room, int gap = 8);

// The largest size with the proportions of `wanted`, no larger than it, whose
// frame (`margins` wider and higher) fits `room`.
QSize FitInto(QSize wanted, QSize margins, QSize room);

}  // namespace zerbin::ui
