// SPDX-License-Identifier: MIT
// The window fonts, named by family and pixel height.
#pragma once

#include <QFont>

class QLabel;

namespace zerbin::ui {

// Makes "MS Sans Serif" fall back to the system's sans-serif family and
// "Letter Gothic" to a monospace family where those fonts are missing.
void InstallFontSubstitutes();

QFont SansFont(int pixelHeight);
QFont GothicFont(int pixelHeight, bool bold = false);

// Widens a label to its text, as an auto-sized label grows, for where the
// fallback font is wider than the one the layout was drawn for.
void FitTextWidth(QLabel* label);

}  // namespace zerbin::ui
