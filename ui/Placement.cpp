// SPDX-License-Identifier: MIT
#include "ui/Placement.h"

#include <QPoint>
#include <algorithm>
#include <array>

namespace zerbin::ui {

namespace {

// `frame` moved as little as it takes to lie inside `room`; along a side
// where it is larger, it starts at the room's start.
QRect Inside(QRect frame, const QRect& room) {
  const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
  const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
  frame.moveTopLeft({x, y});
  return frame;
}

long long Covered(const QRect& a, const QRect& b) {
  const QRect both = a & b;
  return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

}  // namespace

QRect PlaceBeside(const QRect& beside, QSize frame, const QRect& room, int gap) {
  const int w = frame.width();
  const int h = frame.height();
  const std::array<QRect, 4> sides{{
      {beside.right() + 1 + gap, beside.top(), w, h},    // right
      {beside.left() - gap - w, beside.top(), w, h},     // left
      {beside.left(), beside.bottom() + 1 + gap, w, h},  // below
      {beside.left(), beside.top() - gap - h, w, h},     // above
  }};
  // A side pushed along the main window onto the screen may still be beside it.
  for (const QRect& side : sides) {
    const QRect placed = Inside(side, room);
    if (room.contains(placed) && Covered(placed, beside) == 0) return placed;
  }
  // No side has room: of the sides pushed onto the screen and its corners,
  // the place that covers the least, the earlier on a tie.
  std::array<QRect, 8> places{};
  for (std::size_t i = 0; i < sides.size(); ++i) places[i] = Inside(sides[i], room);
  places[4] = Inside({room.topRight() - QPoint(w - 1, 0), frame}, room);
  places[5] = Inside({room.topLeft(), frame}, room);
  places[6] = Inside({room.bottomRight() - QPoint(w - 1, h - 1), frame}, room);
  places[7] = Inside({room.bottomLeft() - QPoint(0, h - 1), frame}, room);
  return *std::min_element(places.begin(), places.end(), [&](const QRect& a, const QRect& b) {
    return Covered(a, beside) < Covered(b, beside);
  });
}

QSize FitInto(QSize wanted, QSize margins, QSize room) {
  const double scale = std::min({1.0, double(room.width() - margins.width()) / wanted.width(),
                                 double(room.height() - margins.height()) / wanted.height()});
  return {std::max(1, int(wanted.width() * scale)), std::max(1, int(wanted.height() * scale))};
}

}  // namespace zerbin::ui
