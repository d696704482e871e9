// SPDX-License-Identifier: MIT
// The names and descriptions a screen reader announces for the controls of
// the three windows. Each window calls its function once its controls exist;
// the controls are found by object name, so the tables stay here and the
// windows need not know them.
#pragma once

class QWidget;

namespace zerbin::ui {

void NameMainWindowControls(QWidget* window);
void NameLettersControls(QWidget* window);
void NameAboutControls(QWidget* window);
void NameFindControls(QWidget* window);

}  // namespace zerbin::ui
