#pragma once
// ADName: the advertising placements. The name of each value is also the name of the host
// method that shows it.

#include <array>
#include <cstdint>
#include <string_view>

enum class ADName : std::int32_t {
  None = 0,          // never shown
  LaunchAD = 1,
  TutorialAD = 2,    // a menu page opens its tutorial hint
  BuyStarVideo = 3,  // the rewarded video of the stars page
  ClothesAD = 4,     // the dress-up menu starts
};

inline constexpr std::array<ADName, 5> kAllADNames{ADName::None, ADName::LaunchAD, ADName::TutorialAD,
                                                   ADName::BuyStarVideo, ADName::ClothesAD};

// "None", "LaunchAD", "TutorialAD", "BuyStarVideo" or "ClothesAD".
std::string_view ADNameToString(ADName name);
