/*
 * Keeps a process-wide table of shaders by name and gives materials their behaviour as a shader
 * plus a map of typed parameter values. The table is filled with the built-in shaders on first
 * use, and each lookup or replacement in it takes the table's mutex. Materials have no lock of
 * their own. Each setter ends in touch(), so a changed version tells readers that something was
 * set.
 */
#include "engine/gfx/material.h"

#include "engine/gfx/detail/builtin_shaders.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

std::uint64_t nextShaderId() {
  static std::atomic<std::uint64_t> next{1};
  // fetch_add returns the value before the addition, so the first id is 1. The counter is atomic
  // because define() constructs its shader before it takes the registry's lock.
  return next.fetch_add(1);
}

std::uint64_t nextMaterialId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, ShaderPtr> shaders;
};

// The registry starts with the built-in shaders, so find() sees them before anyone asked
// for uiDefault().
Registry& registry() {
  // The language runs this initialiser once even when several threads arrive together, so the
  // table can be filled without the mutex. The registry is never deleted and so stays usable while
  // other statics are destroyed at exit.
  static Registry* r = [] {
    auto* created = new Registry;
    const std::string vertex = detail::kUiVertexSource;
    const auto add = [&](const char* name, const char* fragment, BlendMode blend) {
      created->shaders[name] = std::make_shared<Shader>(name, vertex, fragment, blend);
    };
    add("UI/Default", detail::kUiDefaultFragmentSource, BlendMode::Alpha);
    add("UI/Additive", detail::kUiDefaultFragmentSource, BlendMode::Additive);
    add("Hidden/Blit", detail::kBlitFragmentSource, BlendMode::Alpha);
    return created;
  }();
  return *r;
}

ShaderPtr builtin(const char* name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.shaders.at(name);
}

}  // namespace

// readsTime_ is a plain substring search, so a longer name such as _TimeScale counts too. It
// searches the members, not the moved-from parameters, which works because vertex_ and fragment_
// are declared before it.
Shader::Shader(std::string name, std::string vertex, std::string fragment, BlendMode blend)
    : name_(std::move(name)), vertex_(std::move(vertex)), fragment_(std::move(fragment)),
      blend_(blend), id_(nextShaderId()),
      readsTime_(vertex_.find("_Time") != std::string::npos || fragment_.find("_Time") != std::string::npos) {}

std::shared_ptr<Shader> Shader::define(const std::string& name, std::string vertexSource,
                                       std::string fragmentSource, BlendMode blend) {
  auto shader = std::make_shared<Shader>(name, std::move(vertexSource), std::move(fragmentSource),
                                         blend);
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Replacing an entry changes only what later lookups by name return: materials already holding
  // the old shader keep it alive and keep drawing with it.
  r.shaders[name] = shader;
  return shader;
}

std::shared_ptr<Shader> Shader::find(const std::string& name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.shaders.find(name);
  return it == r.shaders.end() ? nullptr : it->second;
}

// The built-ins keep the objects they started with even if someone redefines the name, so
// the shared default material never changes under the app's feet.
std::shared_ptr<Shader> Shader::uiDefault() {
  static const ShaderPtr shader = builtin("UI/Default");
  return shader;
}

std::shared_ptr<Shader> Shader::uiAdditive() {
  static const ShaderPtr shader = builtin("UI/Additive");
  return shader;
}

ShaderPtr detail::builtinBlitShader() {
  static const ShaderPtr shader = builtin("Hidden/Blit");
  return shader;
}

const std::string& Shader::uiVertexSource() {
  static const std::string source = detail::kUiVertexSource;
  return source;
}

Material::Material(ShaderPtr shader) : shader_(std::move(shader)), id_(nextMaterialId()) {
  // With setShader() doing the same, shader() is not left null, and a material made from null
  // passes the pointer comparison with Shader::uiDefault() in OcclusionCuller::hides().
  if (!shader_) shader_ = Shader::uiDefault();
}

// The copy gets a fresh id and its version starts again at 1, so versions mean something only
// together with the id. Texture parameters are copied as pointers, so both materials share the
// textures.
Material::Material(const Material& other)
    : shader_(other.shader_), params_(other.params_), id_(nextMaterialId()) {}

const std::shared_ptr<Material>& Material::uiDefault() {
  static const std::shared_ptr<Material> material = create(Shader::uiDefault());
  return material;
}

void Material::setShader(ShaderPtr shader) {
  shader_ = shader ? std::move(shader) : Shader::uiDefault();
  touch();
}

void Material::setFloat(const std::string& name, float v) {
  // Assignment replaces the type along with the value: after setFloat() on a name that held a
  // colour, getColor() returns its fallback.
  params_[name] = v;
  touch();
}

void Material::setVector(const std::string& name, Vec4 v) {
  params_[name] = v;
  touch();
}

void Material::setColor(const std::string& name, Color c) {
  params_[name] = c;
  touch();
}

void Material::setTexture(const std::string& name, TexturePtr t) {
  // A null texture is still stored, so hasProperty() is true while getTexture() returns null.
  params_[name] = std::move(t);
  touch();
}

float Material::getFloat(const std::string& name, float fallback) const {
  const auto it = params_.find(name);
  if (it == params_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

Vec4 Material::getVector(const std::string& name, Vec4 fallback) const {
  const auto it = params_.find(name);
  if (it == params_.end()) return fallback;
  if (const Vec4* v = std::get_if<Vec4>(&it->second)) return *v;
  // Vectors and colours read as each other, component by component; a float converts to neither.
  if (const Color* c = std::get_if<Color>(&it->second)) return c->toVec4();
  return fallback;
}

Color Material::getColor(const std::string& name, Color fallback) const {
  const auto it = params_.find(name);
  if (it == params_.end()) return fallback;
  if (const Color* c = std::get_if<Color>(&it->second)) return *c;
  if (const Vec4* v = std::get_if<Vec4>(&it->second)) return {v->x, v->y, v->z, v->w};
  return fallback;
}

TexturePtr Material::getTexture(const std::string& name) const {
  const auto it = params_.find(name);
  if (it == params_.end()) return nullptr;
  const TexturePtr* t = std::get_if<TexturePtr>(&it->second);
  return t ? *t : nullptr;
}

// Unsigned, so it wraps to 0 after 4294967295; compare versions for difference, not order.
void Material::touch() { ++version_; }

}  // namespace engine
