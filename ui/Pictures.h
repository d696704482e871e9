// SPDX-License-Identifier: MIT
// The pictures of the speed buttons and the program icon, drawn by the
// program itself. Each button picture has a normal and a disabled image.
#pragma once

#include <QIcon>

namespace zerbin::ui {

enum class Picture { OpenFolder, Floppy, Scissors, TwoSheets, Clipboard, Door, Up, Down };

QIcon ButtonPicture(Picture picture, int size);

// Three rotors side by side: the window icon.
QIcon ProgramIcon();

}  // namespace zerbin::ui
