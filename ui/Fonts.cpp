// SPDX-License-Identifier: MIT
#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QLabel>
#include <QStringList>

namespace zerbin::ui {

namespace {
// Maps two font names to fallback families and builds fonts under those names at a given pixel
// height. Qt keeps the substitutions for the whole application, so they also serve fonts created
// elsewhere.
const QString kSans = QStringLiteral("MS Sans Serif");
const QString kGothic = QStringLiteral("Letter Gothic");
}  // namespace

void InstallFontSubstitutes() {
  // Later calls stop here, since inserting again would append to the lists; the sans list stands
  // for both.
  if (!QFont::substitutes(kSans).isEmpty()) return;
  const QString sans = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  QFont::insertSubstitutions(kSans, {sans, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans")});
  QFont::insertSubstitutions(
      kGothic, {mono, QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                QStringLiteral("Monospace")});
}

QFont SansFont(int pixelHeight) {
  QFont font(kSans);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  return font;
}

QFont GothicFont(int pixelHeight, bool bold) {
  QFont font(kGothic);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void FitTextWidth(QLabel* label) {
  // Only widens: a 56-pixel label whose text needs 70 becomes 70, one needing 40 stays 56.
  label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

}  // namespace zerbin::ui
