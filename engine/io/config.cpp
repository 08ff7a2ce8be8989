#include "engine/io/config.h"

#include "engine/base/engine_context.h"
#include "engine/base/app_identity.h"
#include "engine/base/log.h"
#include "engine/io/paths.h"

#include <toml++/toml.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace engine {
namespace {

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::Config;
  toml::table files;      // every loaded file, merged in load order
  toml::table overrides;  // command-line assignments; they win over every file
  // The text given for each override, so that getString returns it unchanged even when it
  // also parsed as a number ("--set ads.unit_id=1234" stays "1234", not 1234 reformatted).
  std::map<std::string, std::string> overrideText;
};

State& state() { return EngineContext::current().state<State>(); }

// Later tables win key by key; tables merge recursively, any other value is replaced whole.
void mergeInto(toml::table& into, const toml::table& from) {
  for (const auto& [key, node] : from) {
    toml::node* existing = into.get(key);
    if (existing && existing->is_table() && node.is_table()) {
      mergeInto(*existing->as_table(), *node.as_table());
    } else {
      into.insert_or_assign(key, node);
    }
  }
}

bool isBareKeyPart(std::string_view part) {
  if (part.empty()) return false;
  for (const char c : part) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Splits "a.b.c" into its parts; empty when a part is not a bare TOML key.
std::vector<std::string> splitKey(std::string_view key) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = key.find('.', start);
    const std::string_view part = key.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (!isBareKeyPart(part)) return {};
    parts.emplace_back(part);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::string_view trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

const toml::node* find(const toml::table& root, const std::vector<std::string>& parts) {
  const toml::node* node = &root;
  for (const std::string& part : parts) {
    const toml::table* table = node->as_table();
    if (!table) return nullptr;
    node = table->get(part);
    if (!node) return nullptr;
  }
  return node;
}

// The value for a dotted key: overrides first, then the files.
const toml::node* lookup(const std::string& key) {
  const std::vector<std::string> parts = splitKey(key);
  if (parts.empty()) return nullptr;
  if (const toml::node* n = find(state().overrides, parts)) return n;
  return find(state().files, parts);
}

void warnWrongType(const std::string& key, const char* wanted) {
  // Only the key and the wanted type are named: the value may be a secret.
  log::warnOnce("config-type-" + key,
                "configuration: \"" + key + "\" is not " + wanted + "; using the built-in default");
}

// A value's text for getString: strings as they are, numbers and booleans as TOML writes them.
std::optional<std::string> asText(const toml::node& node) {
  if (const auto* s = node.as_string()) return s->get();
  if (node.is_integer() || node.is_floating_point() || node.is_boolean()) {
    std::ostringstream out;
    node.visit([&out](const auto& v) {
      if constexpr (toml::is_integer<decltype(v)> || toml::is_floating_point<decltype(v)> ||
                    toml::is_boolean<decltype(v)>) {
        out << v;
      }
    });
    return out.str();
  }
  return std::nullopt;
}

std::string xdgConfigHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

}  // namespace

Status Config::loadFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};  // a missing layer is simply absent

  auto text = readFile(path, 1u << 20);
  if (!text) return makeError("configuration: " + text.error());
  try {
    toml::table table = toml::parse(*text, path);
    mergeInto(state().files, table);
  } catch (const toml::parse_error& e) {
    // The parser's description can quote part of the text, which may be a secret, so only
    // the position is reported.
    const auto& where = e.source().begin;
    return makeError("configuration: " + path + ":" + std::to_string(where.line) + ":" +
                     std::to_string(where.column) + ": not valid TOML");
  }
  log::info("configuration: read {}", path);
  return {};
}

std::string Config::userFilePath() {
  const std::string& folder = AppIdentity::current().folder;
  return xdgConfigHome() + "/" + folder + "/" + folder + ".toml";
}

Status Config::loadStandardLayers() {
  Status defaults = loadFile(Paths::resource(AppIdentity::current().folder + ".toml"));
  Status user = loadFile(userFilePath());
  if (!defaults) return defaults;
  return user;
}

Status Config::setOverride(const std::string& assignment) {
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) {
    // The text itself is not repeated: it may be a secret typed without its key.
    return makeError("a configuration override has no \"=\"; write key=value");
  }
  const std::string key(trim(std::string_view(assignment).substr(0, eq)));
  const std::string_view valueText = trim(std::string_view(assignment).substr(eq + 1));
  const std::vector<std::string> parts = splitKey(key);
  if (parts.empty()) {
    return makeError("configuration override: \"" + key +
                     "\" is not a key (dotted names of letters, digits, \"_\" and \"-\")");
  }

  // The value counts as TOML only when it is exactly one TOML value.
  toml::table parsed;
  bool isToml = false;
  try {
    parsed = toml::parse("v = " + std::string(valueText));
    isToml = parsed.size() == 1 && parsed.contains("v");
  } catch (const toml::parse_error&) {
    isToml = false;
  }

  State& s = state();
  toml::table* table = &s.overrides;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    toml::node* child = table->get(parts[i]);
    if (!child || !child->is_table()) {
      table->insert_or_assign(parts[i], toml::table{});
      child = table->get(parts[i]);
    }
    table = child->as_table();
  }
  if (isToml) {
    table->insert_or_assign(parts.back(), *parsed.get("v"));
  } else {
    table->insert_or_assign(parts.back(), std::string(valueText));
  }
  // Assigning a key replaces whatever was below it.
  for (auto it = s.overrideText.begin(); it != s.overrideText.end();) {
    it = it->first.starts_with(key + ".") ? s.overrideText.erase(it) : std::next(it);
  }
  s.overrideText.insert_or_assign(key, std::string(valueText));
  return {};
}

std::string Config::overrideForLog(const std::string& assignment) {
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) return "(hidden: no \"=\")";
  const std::string key(trim(std::string_view(assignment).substr(0, eq)));
  std::string lower;
  for (const char c : key) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* secret : {"password", "pass_phrase", "passphrase", "vector", "secret", "token", "key", "iv"}) {
    const bool named = std::string_view(secret) == "iv"
                           ? lower == "iv" || lower.ends_with(".iv") || lower.ends_with("_iv")
                           : lower.find(secret) != std::string::npos;
    if (named) return key + "=***";
  }
  return assignment;
}

void Config::clear() {
  State& s = state();
  s.files.clear();
  s.overrides.clear();
  s.overrideText.clear();
}

std::optional<std::string> Config::getString(const std::string& key) {
  const toml::node* node = lookup(key);
  if (!node) return std::nullopt;
  const bool scalar = node->is_integer() || node->is_floating_point() || node->is_boolean();
  if (scalar && find(state().overrides, splitKey(key)) == node) {
    if (const auto it = state().overrideText.find(key); it != state().overrideText.end()) {
      return it->second;
    }
  }
  auto text = asText(*node);
  if (!text) warnWrongType(key, "a text");
  return text;
}

std::string Config::getString(const std::string& key, const std::string& fallback) {
  return getString(key).value_or(fallback);
}

long long Config::getInt(const std::string& key, long long fallback) {
  const toml::node* node = lookup(key);
  if (!node) return fallback;
  if (const auto* v = node->as_integer()) return v->get();
  warnWrongType(key, "an integer");
  return fallback;
}

double Config::getDouble(const std::string& key, double fallback) {
  const toml::node* node = lookup(key);
  if (!node) return fallback;
  if (const auto* v = node->as_floating_point()) return v->get();
  if (const auto* v = node->as_integer()) return static_cast<double>(v->get());
  warnWrongType(key, "a number");
  return fallback;
}

bool Config::getBool(const std::string& key, bool fallback) {
  const toml::node* node = lookup(key);
  if (!node) return fallback;
  if (const auto* v = node->as_boolean()) return v->get();
  warnWrongType(key, "true or false");
  return fallback;
}

}  // namespace engine
