#pragma once
// The effect shaders, registered by name with engine::Shader::define: "Glitch" and "SepiaFX"
// (full-screen passes of the main camera), "WaterScript", "WaterfallScript", "Pattern" and
// "4Gradient" (picture materials). Their parameter names are the ones the effect
// components write; what each parameter does is documented beside each source.

namespace EffectShaders {

// Defines the six shaders once; later calls do nothing. The components call it before they
// look a shader up by name.
void define();

}  // namespace EffectShaders
