// The written ladder holds: every #include in engine/, src/, scenes/ and app/ and every link
// between the project's libraries goes only where the table in docs/architecture.md lets its
// folder reach, and every folder of engine/ and src/ has its row and its README.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = VELLORY_SOURCE_DIR;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

std::vector<std::string> splitList(const std::string& cell) {
  std::vector<std::string> out;
  std::stringstream in(cell);
  std::string item;
  while (std::getline(in, item, ','))
    if (std::string t = trim(item); !t.empty() && t != "—" && t != "-") out.push_back(t);
  return out;
}

struct Row {
  std::string folder;
  std::string library;             // the CMake target, first word of its cell
  std::vector<std::string> names;  // the "May include" cell as written
};

// The ladder as docs/architecture.md writes it, with each folder's reach worked out.
class Ladder {
 public:
  explicit Ladder(const std::string& doc) {
    std::stringstream in(doc);
    std::string line;
    bool inSection = false, inTable = false;
    int tableLine = 0;
    while (std::getline(in, line)) {
      if (line.rfind("## ", 0) == 0) inSection = trim(line) == "## The ladder";
      if (!inSection) continue;
      if (line.rfind("| Folder |", 0) == 0) { inTable = true; tableLine = 0; continue; }
      if (!inTable) continue;
      if (line.rfind("|", 0) != 0) { inTable = false; continue; }
      if (++tableLine == 1) continue;  // the |---| line
      std::vector<std::string> cells;
      std::stringstream row(line.substr(1));
      std::string cell;
      while (std::getline(row, cell, '|')) cells.push_back(trim(cell));
      if (cells.size() < 4) { problems.push_back("a ladder row has fewer than 4 cells: " + line); continue; }
      rows.push_back({cells[0], cells[1].substr(0, cells[1].find(' ')), splitList(cells[3])});
    }
    for (const Row& r : rows) edges[r.folder] = resolve(r);
  }

  const Row* row(const std::string& folder) const {
    for (const Row& r : rows)
      if (r.folder == folder) return &r;
    return nullptr;
  }

  // The ladder folder a path of the tree belongs to (the longest row folder it lies in).
  std::string folderOf(const std::string& path) const {
    std::string best;
    for (const Row& r : rows)
      if ((path == r.folder || path.rfind(r.folder + "/", 0) == 0) && r.folder.size() > best.size()) best = r.folder;
    return best;
  }

  // Everything `folder` may include: itself, its row's folders and, through them, theirs.
  std::set<std::string> reach(const std::string& folder) const {
    std::set<std::string> seen{folder};
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
      const std::string f = todo.back();
      todo.pop_back();
      if (auto e = edges.find(f); e != edges.end())
        for (const std::string& next : e->second)
          if (seen.insert(next).second) todo.push_back(next);
    }
    return seen;
  }

  std::vector<Row> rows;
  std::vector<std::string> problems;

 private:
  // A name of a "May include" cell as folders: "engine" and "src" name a whole layer; a
  // short name is a folder of the row's own layer first, then of the engine.
  std::vector<std::string> resolve(const Row& r) {
    std::vector<std::string> out;
    const std::string layer = r.folder.substr(0, r.folder.find('/'));
    for (const std::string& name : r.names) {
      if (name == "engine" || name == "src") {
        for (const Row& other : rows)
          if (other.folder.rfind(name + "/", 0) == 0) out.push_back(other.folder);
        continue;
      }
      std::vector<std::string> candidates{name};
      if (layer != "engine") candidates.push_back("src/" + name);
      candidates.push_back("engine/" + name);
      const auto found = std::find_if(candidates.begin(), candidates.end(), [&](const std::string& c) { return row(c); });
      if (found == candidates.end()) problems.push_back("row " + r.folder + " names \"" + name + "\", which has no row");
      else out.push_back(*found);
    }
    return out;
  }

  std::map<std::string, std::vector<std::string>> edges;
};

const Ladder& ladder() {
  static const Ladder l(readText(kRoot / "docs/architecture.md"));
  return l;
}

std::string treePath(const fs::path& p) { return fs::relative(p, kRoot).generic_string(); }

std::string describeReach(const std::string& folder) {
  std::string out;
  for (const std::string& f : ladder().reach(folder))
    if (f != folder) out += (out.empty() ? "" : ", ") + f;
  return out.empty() ? "nothing" : out;
}

TEST(LadderTest, TheTableIsReadAndEveryNameResolves) {
  const Ladder& l = ladder();
  ASSERT_GE(l.rows.size(), 20u) << "docs/architecture.md: no ladder table under \"## The ladder\"";
  for (const std::string& p : l.problems) ADD_FAILURE() << "docs/architecture.md: " << p;
  for (const Row& r : l.rows) EXPECT_TRUE(fs::is_directory(kRoot / r.folder)) << "the ladder row " << r.folder << " names no folder";
}

TEST(LadderTest, EveryFolderHasARowAndAReadmeThatAgrees) {
  const Ladder& l = ladder();
  // Every folder of engine/ and src/ is on the ladder and has a README.
  for (const char* layer : {"engine", "src"})
    for (const auto& entry : fs::directory_iterator(kRoot / layer)) {
      if (!entry.is_directory()) continue;
      const std::string folder = treePath(entry.path());
      if (!l.row(folder)) ADD_FAILURE() << folder << " has no row in the ladder of docs/architecture.md";
      else if (!fs::exists(entry.path() / "README.md")) ADD_FAILURE() << folder << " has no README.md";
    }
  // A README of a ladder folder (scenes/ and app/ have theirs too) says what its row says.
  for (const Row& r : l.rows) {
    const fs::path readme = kRoot / r.folder / "README.md";
    if (!fs::exists(readme)) continue;
    const std::string text = readText(readme);
    const auto at = text.find("\nMay include:");
    if (at == std::string::npos) {
      ADD_FAILURE() << r.folder << "/README.md has no \"May include:\" line";
      continue;
    }
    const auto start = at + std::string("\nMay include:").size();
    auto names = splitList(text.substr(start, text.find('\n', start) - start));
    auto expected = r.names;
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << r.folder << "/README.md: its \"May include\" line differs from its ladder row";
  }
}

// Where an #include lands in the tree: beside the including file first, then from the root.
std::string includedPath(const fs::path& file, char open, const std::string& name) {
  if (open == '"' && fs::exists(file.parent_path() / name)) return treePath(fs::weakly_canonical(file.parent_path() / name));
  if (fs::exists(kRoot / name)) return treePath(fs::weakly_canonical(kRoot / name));
  return {};  // a system or library header
}

TEST(LadderTest, EveryIncludeFollowsTheLadder) {
  const Ladder& l = ladder();
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  const std::set<std::string> sourceTypes{".h", ".hpp", ".cpp", ".cc", ".c", ".inl", ".ipp"};
  int checked = 0;
  for (const char* top : {"engine", "src", "scenes", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / top)) {
      if (!entry.is_regular_file() || !sourceTypes.count(entry.path().extension().string())) continue;
      const std::string file = treePath(entry.path());
      const std::string from = l.folderOf(file);
      if (from.empty()) {
        ADD_FAILURE() << file << " lies in no folder of the ladder";
        continue;
      }
      const std::set<std::string> allowed = l.reach(from);
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = includedPath(entry.path(), m[1].str()[0], m[2].str());
        if (target.empty()) continue;
        const std::string to = l.folderOf(target);
        ++checked;
        if (to.empty())
          ADD_FAILURE() << file << ":" << number << ": includes \"" << m[2] << "\", which lies in no folder of the ladder";
        else if (!allowed.count(to))
          ADD_FAILURE() << file << ":" << number << ": includes \"" << m[2] << "\": the edge " << from << " -> " << to
                        << " is not on the ladder (" << from << " may include " << describeReach(from) << ")";
      }
    }
  }
  EXPECT_GT(checked, 500) << "too few project includes were found: is the tree where VELLORY_SOURCE_DIR says?";
}

TEST(LadderTest, LibrariesLinkOnlyWhereTheirFolderReaches) {
  const Ladder& l = ladder();
  // Lines "FOLDER TARGET LINKED..." written by tests/CMakeLists.txt from the build system.
  std::ifstream in(VELLORY_LADDER_LINKS);
  ASSERT_TRUE(in) << "cannot read " << VELLORY_LADDER_LINKS;
  std::map<std::string, std::string> folderOfTarget;
  std::vector<std::pair<std::string, std::vector<std::string>>> links;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream words(line);
    std::string folder, target, dep;
    if (!(words >> folder >> target)) continue;
    folderOfTarget[target] = folder;
    std::vector<std::string> deps;
    while (words >> dep) deps.push_back(dep);
    links.emplace_back(target, deps);
  }
  for (const Row& r : l.rows) {
    const auto found = std::find_if(folderOfTarget.begin(), folderOfTarget.end(),
                                    [&](const auto& t) { return t.second == r.folder; });
    if (found == folderOfTarget.end()) ADD_FAILURE() << r.folder << ": the build defines no library for it";
    else EXPECT_EQ(found->first, r.library) << r.folder << ": the ladder names its library " << r.library;
  }
  for (const auto& [target, deps] : links) {
    const std::string& from = folderOfTarget[target];
    const std::set<std::string> allowed = l.reach(from);
    for (const std::string& dep : deps) {
      const auto to = folderOfTarget.find(dep);
      if (to == folderOfTarget.end()) continue;  // an outside library
      if (!allowed.count(to->second))
        ADD_FAILURE() << target << " (" << from << ") links " << dep << ": the edge " << from << " -> " << to->second
                      << " is not on the ladder";
    }
  }
}

}  // namespace
