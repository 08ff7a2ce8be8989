/*
 * Passes advertising placements to the host bridge by name and runs the matching callback when the
 * host's message comes back. ShowAD records the placement and its callback, then calls the host;
 * onMessage later leads to Video_CallBack, which looks up the placement shown last. That record is
 * static, so it does not depend on any one component, while Instance finds or creates the scene
 * object that takes the message.
 */
#include "src/ads/ad_manager.h"

#include "engine/app/host_bridge.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "src/ads/desktop_ad_host.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

// Shared by the whole app: one bridge, one table, one placement shown last.
struct State {
  engine::Weak<ADManager> instance;
  ADName currentAD = ADName::None;
  std::optional<ADManager::CallBackTable> callBacks;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void ADManager::ShowAD(ADName adName, CallBack callBack) {
  if (adName == ADName::None) return;
  // The receiver, the placement and the callback must be in place before the host is called, since
  // it may answer at once.
  Instance();
  state().currentAD = adName;
  SetCallBack(adName, std::move(callBack));
  ShowAD(std::string(ADNameToString(adName)));
}

void ADManager::ShowAD(const std::string& adName) { engine::HostBridge::call(adName); }

void ADManager::SetCallBack(ADName adName, CallBack callBack) { CallBackDictionary()[adName] = std::move(callBack); }

void ADManager::Video_CallBack() {
  CallBackTable& table = CallBackDictionary();
  const auto it = table.find(state().currentAD);
  if (it == table.end() || !it->second) return;
  // A copy: the callback may register another one for the same placement while it runs.
  const CallBack callBack = it->second;
  callBack();
}

// Prefers the scene with build index 0, then the first loaded one. With neither, nothing is
// created and Instance returns null.
void ADManager::Init() {
  engine::Scene* scene = engine::SceneManager::getSceneByBuildIndex(0);
  if (!scene) scene = engine::SceneManager::getSceneAt(0);
  if (!scene) {
    engine::log::warn("ADManager: no scene is loaded to hold the advertising bridge");
    return;
  }
  engine::GameObject* object = engine::GameObject::create(kObjectName, *scene);
  object->addComponent<ADManager>();
}

ADManager::CallBackTable ADManager::InitCallBacks() {
  CallBackTable table;
  for (ADName name : kAllADNames) table[name] = nullptr;
  return table;
}

// Tries the remembered bridge, then the first one in the world not about to be destroyed, then
// Init, whose new component records itself in awake.
ADManager* ADManager::Instance() {
  if (ADManager* live = state().instance.get()) return live;
  ADManager* found = nullptr;
  engine::World::forEachObject([&](engine::GameObject& o) {
    if (!found && !o.isDestroyPending())
      if (auto* bridge = o.getComponent<ADManager>()) found = bridge;
  });
  if (found) {
    state().instance = found;
    return found;
  }
  Init();
  return state().instance.get();
}

ADManager::CallBackTable& ADManager::CallBackDictionary() {
  if (!state().callBacks) state().callBacks = InitCallBacks();
  return *state().callBacks;
}

ADName ADManager::CurrentAD() { return state().currentAD; }

void ADManager::InitializeAds(const std::string& adUnitId) {
  // A host installed earlier is kept.
  if (!engine::HostBridge::host()) engine::HostBridge::install(std::make_shared<DesktopAdHost>());
  engine::HostBridge::call(DesktopAdHost::kInitializeMethod, adUnitId);
}

void ADManager::LoadRewardedVideos(const std::string& adUnitId) {
  engine::HostBridge::call(DesktopAdHost::kLoadRewardedMethod, adUnitId);
}

// Clears the shared record only; a bridge object still in the world is found again by Instance.
void ADManager::resetForTests() { state() = State{}; }

void ADManager::awake() {
  state().instance = this;
  // Only when missing: callbacks registered in the same frame as Init survive.
  CallBackDictionary();
}

void ADManager::onMessage(std::string_view method, std::string_view /*argument*/) {
  if (method == kCallBackMessage) Video_CallBack();
}

void ADManager::dump(nlohmann::json& out) const {
  out["currentAD"] = std::string(ADNameToString(state().currentAD));
  nlohmann::json registered = nlohmann::json::array();
  for (const auto& [name, callBack] : CallBackDictionary())
    if (callBack) registered.push_back(std::string(ADNameToString(name)));
  out["callBacks"] = registered;
}
