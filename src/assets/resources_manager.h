#pragma once
// ResourcesManager: where the pictures of each item kind come from. The built-in picture
// collections (loaded by resource folder), ItemLookup (where each small kind's pictures lie
// in its collection), the download folder of every picture name, and the rewarded-video ad
// unit identifier. It sits on the portrait's scene object beside FaceManager.

#include "engine/gfx/sprite.h"
#include "engine/scene/game_object.h"
#include "src/core/item_type.h"

#include <array>
#include <string>
#include <vector>

class ResourcesManager : public engine::ComponentT<ResourcesManager> {
 public:
  static constexpr const char* kTypeName = "ResourcesManager";
  using Collection = std::vector<engine::SpritePtr>;

  // The component on the portrait's object, or nullptr before the stage exists.
  static ResourcesManager* Instance();

  // The rewarded-video ad unit identifier (the setting "ads.unit_id").
  static inline std::string rewardedVidID;
  static void setAdID();

  // Collections, in the order of their resource folders. `eye` and `hands` are set by the
  // scene (from the folders "eye" and "hands").
  Collection eye, eyes, brows, lips, nose, bangs, hair, clothes, bg, body, xtra, hands;

  // Row per kind 0 to 47: first index in its collection, number of pictures (0: one); filled
  // from the kind registry's lookup rows at creation.
  std::array<std::array<int, 2>, 48> ItemLookup{};

  // Folder addresses: the download base address, "/", the folder name.
  static std::string bangUrl();
  static std::string hairUrl();
  static std::string handsUrl();
  static std::string lipUrl();
  static std::string browUrl();
  static std::string effectsUrl();
  static std::string eyeUrl();
  static std::string bodyUrl();
  static std::string eyelashUrl();
  static std::string clothesUrl();
  static std::string miscUrl();
  // The folder address for a picture name (case-sensitive prefix rules).
  static std::string getUrlFromName(const std::string& spriteName);
  // The configured base address of the download folders.
  static std::string baseUrl();

  // Fills every empty collection that has a resource folder.
  void LoadAll();
  // Loads one collection from its folder when it is empty.
  static void fill(Collection& collection, const std::string& folder);
  // A built-in, unlocked picture for a kind: by name, or a random one for an empty name.
  engine::SpritePtr getSprite(itemType it, const std::string& name);
  // A picture made from the image file at path (the white texture when unreadable).
  static engine::SpritePtr findPath(const std::string& name);

  void PopulateItemLookup();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  Collection* collectionFor(itemType it);
};
