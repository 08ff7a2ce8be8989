/*
 * Gives each placement its fixed name; a value that matches no case reads as "None".
 */
#include "src/ads/ad_name.h"

std::string_view ADNameToString(ADName name) {
  switch (name) {
    case ADName::None: return "None";
    case ADName::LaunchAD: return "LaunchAD";
    case ADName::TutorialAD: return "TutorialAD";
    case ADName::BuyStarVideo: return "BuyStarVideo";
    case ADName::ClothesAD: return "ClothesAD";
  }
  return "None";
}
