#pragma once
// The state dump: every loaded scene as a tree (per object its name, tag, active flag,
// rectangle values, rotation, scale, component names and what each component adds: colour,
// sprite name, text ...), all stored settings, and sections that app code registers.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

class GameObject;

class SceneDump {
 public:
  static nlohmann::json object(const GameObject& object);
  static nlohmann::json everything();
  // Registers (or replaces) a section under "app" of the dump.
  static void addSection(const std::string& name, std::function<nlohmann::json()> section);
  static void removeSection(const std::string& name);
};

}  // namespace engine
