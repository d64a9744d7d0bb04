#pragma once

namespace vek {

// The screens ask for the fonts 굴림 and 바탕 by name. On Linux 굴림 is Lexi Gulim
// (fonts-lexi-gulim): drawn on 굴림's widths, so the columns hold what they were made for
// ("9,999,999,999" in 85 pixels, "TON" in 30), and its comma has a tail where its full
// stop has none, so 5.215 never reads as 5,215. 바탕 is Nanum Myeongjo (fonts-nanum). The
// backup dialog's "MS Sans Serif" is 굴림's substitute too, as its captions are Korean.
// Call once after the application object exists.
void InstallFontSubstitutes();

} // namespace vek
