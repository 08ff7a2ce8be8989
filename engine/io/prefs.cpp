#include "engine/io/prefs.h"

#include "engine/base/engine_context.h"
#include "engine/base/log.h"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sys/stat.h>

// The store is one SQLite table, prefs(key, type, value). Floats are kept as their 32-bit
// pattern in an INTEGER column so every value (including -0 and NaN, which SQLite would turn
// into NULL as a REAL) reads back bit for bit. The rollback journal with synchronous=FULL is
// used rather than WAL: it needs no shared memory (so it also works where the web build puts
// the file) and a commit is durable once COMMIT returns.

namespace engine {
namespace {

// Written into the file header so that a store is told apart from any other SQLite file.
constexpr int kApplicationId = 0x564c5250;  // "VLRP"
constexpr int kSchemaVersion = 1;

enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct State {
  static constexpr ContextSlot kSlot = ContextSlot::Prefs;
  ~State();
  sqlite3* db = nullptr;
  std::string path;
  std::map<std::string, Prefs::Value> values;
  // What changed since the last successful save: keys set or deleted, and whether
  // everything was deleted first.
  std::set<std::string> dirty;
  bool clearedAll = false;
  // Saves that failed since the store was opened, whether the current run of failures was
  // reported, and who is told.
  int failedSaves = 0;
  bool failureReported = false;
  std::function<void(const std::string&)> onSaveFailed;
};

State& state() { return EngineContext::current().state<State>(); }

std::string sqliteMessage(sqlite3* db, int code) {
  const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text ? text : sqlite3_errstr(code);
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return code_ == SQLITE_OK; }
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

  int step() {
    code_ = sqlite3_step(stmt_);
    return code_;
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  void bindText(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bindInt(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

// Runs SQL without results; returns the SQLite result code.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Error codes that mean the file itself is not a usable store (as opposed to a busy lock,
// a permission problem or a full disk, which leave the file alone).
bool meansDamaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
              : std::string();
}

// The outcome of reading a file: the values, or an error that says whether the file is
// damaged (and must be set aside) or merely unreadable right now.
struct ReadOutcome {
  bool ok = false;
  bool damaged = false;
  std::string message;
  std::map<std::string, Prefs::Value> values;
};

ReadOutcome failure(bool damaged, std::string message) {
  ReadOutcome r;
  r.damaged = damaged;
  r.message = std::move(message);
  return r;
}

// Checks the file, creates the table in a fresh file, and reads every row.
ReadOutcome readStore(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 250);

  int appId = 0;
  int tableCount = 0;
  {
    Statement s(db, "PRAGMA application_id");
    if (!s.prepared()) return failure(meansDamaged(s.code()), sqliteMessage(db, s.code()));
    if (s.step() != SQLITE_ROW) return failure(meansDamaged(s.code()), sqliteMessage(db, s.code()));
    appId = sqlite3_column_int(s.get(), 0);
  }
  {
    Statement s(db, "SELECT count(*) FROM sqlite_schema");
    if (!s.prepared()) return failure(meansDamaged(s.code()), sqliteMessage(db, s.code()));
    if (s.step() != SQLITE_ROW) return failure(meansDamaged(s.code()), sqliteMessage(db, s.code()));
    tableCount = sqlite3_column_int(s.get(), 0);
  }
  const bool fresh = appId == 0 && tableCount == 0;
  if (!fresh && appId != kApplicationId) {
    return failure(true, "the file is an SQLite database of another program");
  }
  {
    Statement s(db, "PRAGMA quick_check");
    if (!s.prepared()) return failure(meansDamaged(s.code()), sqliteMessage(db, s.code()));
    if (s.step() != SQLITE_ROW) return failure(meansDamaged(s.code()), sqliteMessage(db, s.code()));
    const std::string verdict = columnText(s.get(), 0);
    if (verdict != "ok") {
      return failure(true, "integrity check failed: " + verdict.substr(0, verdict.find('\n')));
    }
  }

  int code = exec(db, "PRAGMA journal_mode=DELETE");
  if (code == SQLITE_OK) code = exec(db, "PRAGMA synchronous=FULL");
  if (code != SQLITE_OK) return failure(meansDamaged(code), sqliteMessage(db, code));

  if (fresh) {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
        " type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    code = exec(db, sql.c_str());
    if (code != SQLITE_OK) {
      const std::string message = sqliteMessage(db, code);
      exec(db, "ROLLBACK");
      return failure(meansDamaged(code), "cannot create the table: " + message);
    }
  }

  ReadOutcome out;
  Statement s(db, "SELECT key, type, value FROM prefs ORDER BY key");
  if (!s.prepared()) {
    // A store of ours without the table (or with another shape) cannot be read.
    const int primary = s.code() & 0xff;
    return failure(primary == SQLITE_ERROR || meansDamaged(s.code()),
                   "cannot read the settings table: " + sqliteMessage(db, s.code()));
  }
  int skipped = 0;
  while (s.step() == SQLITE_ROW) {
    sqlite3_stmt* row = s.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      ++skipped;
      continue;
    }
    std::string key = columnText(row, 0);
    const int type = sqlite3_column_int(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (type == static_cast<int>(ValueType::Int) && storage == SQLITE_INTEGER) {
      const std::int64_t v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ++skipped;
        continue;
      }
      out.values.emplace(std::move(key), static_cast<int>(v));
    } else if (type == static_cast<int>(ValueType::Float) && storage == SQLITE_INTEGER) {
      const std::int64_t v = sqlite3_column_int64(row, 2);
      if (v < 0 || v > std::numeric_limits<std::uint32_t>::max()) {
        ++skipped;
        continue;
      }
      out.values.emplace(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(v)));
    } else if (type == static_cast<int>(ValueType::String) && storage == SQLITE_TEXT) {
      out.values.emplace(std::move(key), columnText(row, 2));
    } else {
      ++skipped;
    }
  }
  if (s.code() != SQLITE_DONE) {
    return failure(meansDamaged(s.code()), "cannot read the settings: " + sqliteMessage(db, s.code()));
  }
  if (skipped > 0) log::warn("stored settings: skipped {} unreadable entries", skipped);
  out.ok = true;
  return out;
}

// Renames the file (and any journal beside it) to the first free "<path>.damaged[.N]"
// name, so that nothing is overwritten.
Result<std::string> setAside(const std::string& path) {
  std::string target = path + ".damaged";
  for (int n = 2; fileExists(target) || fileExists(target + "-journal") || fileExists(target + "-wal");
       ++n) {
    target = path + ".damaged." + std::to_string(n);
  }
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    return makeError("cannot rename " + path + " to " + target + ": " + std::strerror(errno));
  }
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string side = path + suffix;
    if (fileExists(side)) std::rename(side.c_str(), (target + suffix).c_str());
  }
  return target;
}

void closeDb(State& s) {
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
  s.path.clear();
}

// Shut-down detaches from the file; unsaved changes are lost, as on close().
State::~State() { closeDb(*this); }

void markDirty(const std::string& key) { state().dirty.insert(key); }

template <class T>
T getAs(const std::string& key, const T& defaultValue) {
  const auto& values = state().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

}  // namespace

Status Prefs::open(const std::string& path) {
  State& s = state();
  // Reopening drops unsaved changes, as a restart would; changes made while memory-only
  // (never opened) are kept and merged below.
  if (s.db) close();

  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = sqliteMessage(db, code);
    sqlite3_close_v2(db);
    log::warn("stored settings: cannot open {}: {}", path, message);
    return makeError("cannot open stored settings " + path + ": " + message);
  }

  ReadOutcome read = readStore(db);
  if (!read.ok && read.damaged) {
    sqlite3_close_v2(db);
    db = nullptr;
    auto aside = setAside(path);
    if (!aside) {
      log::warn("stored settings: {} is damaged ({}) and {}", path, read.message, aside.error());
      return makeError("stored settings " + path + " are damaged (" + read.message +
                       ") and could not be set aside: " + aside.error());
    }
    log::warn("stored settings: {} is damaged ({}); moved it to {} and starting empty", path,
              read.message, *aside);
    code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
      const std::string message = sqliteMessage(db, code);
      sqlite3_close_v2(db);
      return makeError("cannot create stored settings " + path + ": " + message);
    }
    read = readStore(db);
  }
  if (!read.ok) {
    sqlite3_close_v2(db);
    log::warn("stored settings: cannot read {}: {}", path, read.message);
    return makeError("cannot read stored settings " + path + ": " + read.message);
  }

  // Changes made while the store was memory-only are kept on top of the file's values and
  // written by the next save.
  std::map<std::string, Value> merged = s.clearedAll ? std::map<std::string, Value>{}
                                                     : std::move(read.values);
  for (const std::string& key : s.dirty) {
    const auto it = s.values.find(key);
    if (it != s.values.end()) {
      merged.insert_or_assign(key, it->second);
    } else {
      merged.erase(key);
    }
  }
  s.values = std::move(merged);
  s.db = db;
  s.path = path;
  return {};
}

void Prefs::close() {
  State& s = state();
  closeDb(s);
  s.values.clear();
  s.dirty.clear();
  s.clearedAll = false;
  s.failedSaves = 0;
  s.failureReported = false;
}

int Prefs::getInt(const std::string& key, int defaultValue) { return getAs<int>(key, defaultValue); }

float Prefs::getFloat(const std::string& key, float defaultValue) {
  return getAs<float>(key, defaultValue);
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) {
  return getAs<std::string>(key, defaultValue);
}

void Prefs::setInt(const std::string& key, int value) {
  state().values.insert_or_assign(key, value);
  markDirty(key);
}

void Prefs::setFloat(const std::string& key, float value) {
  state().values.insert_or_assign(key, value);
  markDirty(key);
}

void Prefs::setString(const std::string& key, const std::string& value) {
  state().values.insert_or_assign(key, value);
  markDirty(key);
}

bool Prefs::hasKey(const std::string& key) { return state().values.contains(key); }

void Prefs::deleteKey(const std::string& key) {
  if (state().values.erase(key) > 0) markDirty(key);
}

void Prefs::deleteAll() {
  State& s = state();
  s.values.clear();
  s.dirty.clear();
  s.clearedAll = true;
}

Status Prefs::save() {
  State& s = state();
  if (!s.db) {
    log::warnOnce("prefs-memory-only", "stored settings: save() without an open store; the values stay in memory only");
    return makeError("stored settings are not attached to a file (open() has not succeeded)");
  }
  if (s.dirty.empty() && !s.clearedAll) return {};

  auto fail = [&](const std::string& what, int code) -> Status {
    const std::string message = what + ": " + sqliteMessage(s.db, code);
    if (!sqlite3_get_autocommit(s.db)) exec(s.db, "ROLLBACK");
    log::warn("stored settings: saving {} failed: {}", s.path, message);
    ++s.failedSaves;
    const std::string error = "cannot save stored settings " + s.path + ": " + message;
    if (!s.failureReported) {
      s.failureReported = true;
      if (s.onSaveFailed) s.onSaveFailed(error);
    }
    return makeError(error);
  };

  int code = exec(s.db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return fail("cannot start the transaction", code);

  if (s.clearedAll) {
    code = exec(s.db, "DELETE FROM prefs");
    if (code != SQLITE_OK) return fail("cannot delete the settings", code);
  }
  {
    Statement upsert(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    Statement remove(s.db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.prepared()) return fail("cannot prepare the write", upsert.code());
    if (!remove.prepared()) return fail("cannot prepare the delete", remove.code());
    for (const std::string& key : s.dirty) {
      const auto it = s.values.find(key);
      Statement& stmt = it == s.values.end() ? remove : upsert;
      stmt.bindText(1, key);
      if (it != s.values.end()) {
        const Value& v = it->second;
        if (const int* i = std::get_if<int>(&v)) {
          upsert.bindInt(2, static_cast<int>(ValueType::Int));
          upsert.bindInt(3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
          upsert.bindInt(2, static_cast<int>(ValueType::Float));
          upsert.bindInt(3, std::bit_cast<std::uint32_t>(*f));
        } else {
          upsert.bindInt(2, static_cast<int>(ValueType::String));
          upsert.bindText(3, std::get<std::string>(v));
        }
      }
      if (stmt.step() != SQLITE_DONE) return fail("cannot write \"" + key + "\"", stmt.code());
      stmt.reset();
    }
  }
  code = exec(s.db, "COMMIT");
  if (code != SQLITE_OK) return fail("cannot commit", code);

  s.dirty.clear();
  s.clearedAll = false;
  s.failureReported = false;
  return {};
}

bool Prefs::isOpen() { return state().db != nullptr; }

bool Prefs::hasUnsavedChanges() {
  const State& s = state();
  return !s.dirty.empty() || s.clearedAll;
}

int Prefs::failedSaves() { return state().failedSaves; }

void Prefs::setSaveFailureHandler(std::function<void(const std::string&)> handler) {
  state().onSaveFailed = std::move(handler);
}

std::vector<Prefs::Entry> Prefs::all() {
  std::vector<Entry> out;
  out.reserve(state().values.size());
  for (const auto& [key, value] : state().values) out.push_back({key, value});
  return out;
}

}  // namespace engine
