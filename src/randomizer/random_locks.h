#pragma once
// RandomLocks: the feature groups that a press of randomize can keep as they are. Each lock
// is a stored setting (integer, 1 = locked) and holds until the person unlocks it.
//
//   eyes        the eye picture, iris and eye-shape sizes, the eyes' offsets
//   brows       the brow picture and its offset
//   lips        the lips' size, offset and colour
//   hair        the back hair and bangs pictures and their sizes
//   clothes     the clothes picture
//   background  the background picture, its colour and the camera colour
//   colours     every other colour: skin, blush, hair, irises, the new items

#include <array>
#include <string>
#include <string_view>

class RandomLocks {
 public:
  enum class Group { eyes, brows, lips, hair, clothes, background, colours };
  static constexpr std::size_t kCount = 7;
  static constexpr std::array<Group, kCount> kGroups = {Group::eyes,    Group::brows,      Group::lips,   Group::hair,
                                                         Group::clothes, Group::background, Group::colours};

  // The stored setting of a group ("lockEyes" ...); also the name of its control.
  static std::string_view key(Group g);
  static bool locked(Group g);
  // Stores the lock; it is written to disk with the other stored settings.
  static void setLocked(Group g, bool on);
  // The group's name in a language (the stored "Lang" index; English for any other).
  static std::string label(Group g, int lang);
  // The heading over the switches ("keep as they are:").
  static std::string heading(int lang);
};
