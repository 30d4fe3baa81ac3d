// The clock face that is tobrin's icon and the picture in the corners of its
// main window and about box, drawn at any size. Where it is shown is left to
// the windows.
#pragma once

#include <QPixmap>

namespace tobrin {

// The face at size x size pixels, its hands at ten past ten.
QPixmap clock_picture(int size);

} // namespace tobrin
