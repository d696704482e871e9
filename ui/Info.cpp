// SPDX-License-Identifier: MIT
#include "ui/Info.h"

#include <QFrame>
#include <QLabel>

#include "core/version.h"
#include "ui/AccessibleNames.h"
#include "ui/Fonts.h"
#include "ui/Form.h"

// Builds the About dialog in its constructor: a raised panel with text lines at fixed pixel
// positions. The panel must exist before the first addLine call, which makes it the parent of each
// label, and the accessible names come last, once the controls exist.
TAboutme::TAboutme(QWidget* parent) : QDialog(parent) {
  zerbin::ui::SetUpForm(this, "Aboutme", QStringLiteral("Aboutme"), this, {244, 153});

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(8, 8, 225, 129);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

  // Positions are relative to Panel1, so x 8 here is x 16 in the dialog.
  Label1 = addLine("Label1", {8, 8, 56, 16}, QStringLiteral("Autore:"));
  Label2 = addLine("Label2", {8, 32, 136, 16}, tr("Zerbin authors"));
  Label5 = addLine("Label5", {8, 48, 80, 16}, QStringLiteral("9.III.2000"));
  Label3 = addLine("Label3", {8, 64, 104, 16},
                   QStringLiteral("Versione: ") + QLatin1String(zerbin::kVersionShort));
  Label4 = addLine("Label4", {8, 80, 184, 16}, QStringLiteral("e-mail: ") + "dev@example.org");
  zerbin::ui::NameAboutControls(this);
}

QLabel* TAboutme::addLine(const char* name, QRect geometry, const QString& text) {
  auto* label = new QLabel(text, Panel1);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(geometry);
  label->setFont(zerbin::ui::GothicFont(13));
  label->setForegroundRole(QPalette::WindowText);
  // Must follow setFont, as the text is measured in the label's current font.
  zerbin::ui::FitTextWidth(label);
  return label;
}
