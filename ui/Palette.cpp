// SPDX-License-Identifier: MIT
#include "ui/Palette.h"

#include <cmath>

namespace zerbin::ui {

namespace {

// Undoes the sRGB curve of a channel in 0 to 1, with a straight piece near black. Mid grey 0x80,
// about 0.50, becomes about 0.22.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

// The classic face of buttons and dialogs, and of edit boxes.
const QColor kFace(0xF0, 0xF0, 0xF0);
const QColor kBoxFace(0xFF, 0xFF, 0xFF);
// Disabled text: still legible on the light faces, yet visibly grey.
const QColor kDisabledText(0x6D, 0x6D, 0x6D);

// Against black the ratio is (L + 0.05) / 0.05, so a platform colour is kept from a luminance of
// 0.175 upwards.
QColor LightEnough(const QColor& platform, const QColor& fallback) {
  return ContrastRatio(platform, Qt::black) >= kMinContrast ? platform : fallback;
}

// Each step divides the HSV value by 1.15 and leaves the hue alone. White, the worst case, passes
// after six steps, so the bound of 32 only guards the loop.
QColor UnderWhiteText(QColor highlight) {
  for (int step = 0; step < 32 && ContrastRatio(highlight, Qt::white) < kMinContrast; ++step)
    highlight = highlight.darker(115);
  return highlight;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // Ordering the two makes the arguments interchangeable, and the 0.05 keeps black from dividing
  // by zero.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FocusRingColour(const QColor& highlight, const QColor& face, const QColor& text) {
  // A ring passes at 3, less than the kMinContrast asked of text.
  return ContrastRatio(highlight, face) >= 3 ? highlight : text;
}

QPalette BlackTextPalette(const QPalette& platform) {
  // Starting from a copy leaves the roles not set below, such as links and tooltips, as the
  // platform has them.
  QPalette palette = platform;
  // The Active colours serve all three groups, so the window keeps its faces when it loses focus.
  const QColor face = LightEnough(platform.color(QPalette::Active, QPalette::Button), kFace);
  const QColor base = LightEnough(platform.color(QPalette::Active, QPalette::Base), kBoxFace);
  const QColor highlight = UnderWhiteText(platform.color(QPalette::Active, QPalette::Highlight));
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    // The window takes the button face, as a dialog's face does.
    palette.setColor(group, QPalette::Window, face);
    palette.setColor(group, QPalette::Button, face);
    palette.setColor(group, QPalette::Base, disabled ? face : base);
    palette.setColor(group, QPalette::AlternateBase, disabled ? face : base);
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      // On kFace the disabled grey has a contrast of about 4.54, barely over kMinContrast; a
      // darker kFace or a lighter grey would drop below it.
      palette.setColor(group, text, disabled ? kDisabledText : QColor(Qt::black));
    }
    // The shades of frames and bevels, worked out from the face as Qt does.
    palette.setColor(group, QPalette::Light, face.lighter(150));
    palette.setColor(group, QPalette::Midlight, face.lighter(125));
    palette.setColor(group, QPalette::Mid, face.darker(150));
    palette.setColor(group, QPalette::Dark, face.darker(200));
    palette.setColor(group, QPalette::Shadow, Qt::black);
    palette.setColor(group, QPalette::Highlight, highlight);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
    palette.setColor(group, QPalette::PlaceholderText, kDisabledText);
  }
  return palette;
}

}  // namespace zerbin::ui
