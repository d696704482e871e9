// SPDX-License-Identifier: MIT
// Colours that stay readable whatever palette the desktop hands the program.
#pragma once

#include <QColor>
#include <QPalette>

namespace zerbin::ui {

// The contrast ratio of two colours as the Web Content Accessibility
// Guidelines define it: from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// The smallest contrast the program allows between a text or a picture and
// the face it is drawn on.
inline constexpr double kMinContrast = 4.5;

// The colour of a focus ring on `face`: the palette's highlight, unless it is
// too faint there (some dark themes), then `text`, which always reads on it.
QColor FocusRingColour(const QColor& highlight, const QColor& face, const QColor& text);

// The palette of a window whose text is black. Black text is readable only on
// a light face, so the faces under it (window, buttons, boxes) are taken from
// `platform` where they are light enough, and are the classic light grey and
// white where they are not (a dark desktop theme). The selection keeps the
// platform's hue, darkened until white text reads on it.
QPalette BlackTextPalette(const QPalette& platform);

}  // namespace zerbin::ui
