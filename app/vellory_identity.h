#pragma once
// The names Vellory goes by: its window title, its folders and files (~/.local/share/vellory,
// vellory.toml, vellory.log, share/vellory) and its environment variables (VELLORY_DATA_DIR,
// VELLORY_RESOURCE_DIR, VELLORY_LANGUAGE).

#include "engine/base/app_identity.h"

inline engine::AppIdentity velloryIdentity() { return {"Vellory", "vellory", "VELLORY"}; }
