#pragma once
// The built-in particle materials: "Star" (drawn additively, for sparkles) and "Hart"
// (drawn normally, for hearts, petals and flakes). Each is one shared material; an effect
// that must not touch the others draws with a copy.

#include "engine/gfx/material.h"

namespace ParticleMaterials {

const engine::MaterialPtr& Star();
const engine::MaterialPtr& Hart();

}  // namespace ParticleMaterials
