#pragma once
// Purchase: one downloadable item offered for stars on a menu page.

#include "src/core/item_type.h"

#include <cstdint>
#include <string>

struct Purchase {
  // The picture's name inside its bundle.
  std::string spriteName;
  // The address of the bundle that holds it.
  std::string url;
  itemType it{};
  // The position of its button among the page's item buttons.
  int index = 0;
  std::uint32_t price = 0;
};
