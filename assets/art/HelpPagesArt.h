#pragma once

#include "Painter.h"

namespace art::help {

// Screen layout shared by the pages and the buttons laid over them, in
// design points with y up (a page fills the 480 x 800 screen).
inline constexpr int kPageCount = 5;
inline constexpr int kPageWidth = 480;
inline constexpr int kPageHeight = 800;
// The dark bars carry the version label (white, added by the scenes: at
// y 760 in the help scene, at y 122 in the tutorial), the buttons and the
// page dots over the page number.
inline constexpr double kHeaderBottom = 720;
inline constexpr double kFooterTop = 160;
inline constexpr double kFooterBottom = 75; // the banner ad lies below
inline constexpr double kRoundButtonSize = 68;
inline constexpr double kPageDotSize = 10;
inline constexpr double kPageDotsY = 134;
inline constexpr double kPageNumberY = 102;
inline constexpr double kHeaderButtonX = 46;
inline constexpr double kHeaderButtonY = 760;
inline constexpr double kFooterButtonY = 118;
inline constexpr double kPreviousX = 56;
inline constexpr double kNextX = 424;
// The contact button sits at the foot of the last page's card.
inline constexpr double kContactWidth = 232;
inline constexpr double kContactHeight = 56;
inline constexpr double kContactX = 240;
inline constexpr double kContactY = 206;

// Page number (1 to kPageCount), filling the whole picture.
void paintPage(Painter& painter, int number);
// The help's page on what the magnifier's explanation shows, after the
// numbered ones (the tutorial leaves it out).
void paintMagnifierPage(Painter& painter);
// The current page's dot, white; the others are drawn smaller and fainter.
void paintPageDot(Painter& painter);

} // namespace art::help
