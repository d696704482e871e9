// SPDX-License-Identifier: MIT
// The pictures of the speed buttons and the program icon. Each is drawn for
// the size and device pixel ratio it is shown at, so it stays crisp on every
// screen scale. Each button picture has a normal and a disabled image.
#pragma once

#include <QIcon>

namespace zerbin::ui {

enum class Picture { OpenFolder, Floppy, Scissors, TwoSheets, Clipboard, Door, Up, Down };

// `size` is the size in pixels the picture is designed for.
QIcon ButtonPicture(Picture picture, int size);

// Three rotors side by side: the window icon, from app/zerbin.svg.
QIcon ProgramIcon();

}  // namespace zerbin::ui
