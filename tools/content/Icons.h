#pragma once
// The game's icon for the desktop (the menu entry, the window), drawn from the title's art: the
// café's striped awning over its brick front, and the lit window with a steaming cup.
#include <vector>

#include "Painter.h"

namespace pelora::content {

// The sizes of the usual hicolor theme folders (NxN/apps).
inline const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256, 512};

// The icon as PNG at size x size pixels; small sizes leave out what would only blur.
Bytes drawIcon(int size);

}  // namespace pelora::content
