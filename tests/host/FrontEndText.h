// The room the Qt front end's controls take beside their titles, for the walks that check
// that every text fits its control (graphics::controlTextWidth gives the title's own width;
// a Qt test holds both against Qt).
#pragma once

namespace ard::test {

// A check box's box or a radio button's circle and the gap after it: Qt starts the title
// 20 pixels in.
inline constexpr int kIndicatorRoom = 20;

// A bevel button lower than kBevelPictureAboveHeight shows its picture beside its title:
// 16 pixels and a gap of 4; a taller one shows it above.
inline constexpr int kBevelPictureRoom = 20;
inline constexpr int kBevelPictureAboveHeight = 40;

}  // namespace ard::test
