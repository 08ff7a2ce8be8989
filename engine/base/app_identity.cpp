#include "engine/base/app_identity.h"

#include <utility>

namespace engine {
namespace {

AppIdentity& identity() {
  static AppIdentity* current = new AppIdentity;  // read by code that may run at exit
  return *current;
}

}  // namespace

const AppIdentity& AppIdentity::current() { return identity(); }

void AppIdentity::set(AppIdentity next) { identity() = std::move(next); }

}  // namespace engine
