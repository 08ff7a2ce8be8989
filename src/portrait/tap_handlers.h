#pragma once
// A list of handlers without arguments, run on a tap. Handlers are added and removed one at
// a time (by the id add() returned) or all at once; running a copy lets a handler change the
// list while it runs. Each handler carries a name for the state dump ("look", "menu", ...).

#include <functional>
#include <string>
#include <utility>
#include <vector>

class TapHandlers {
 public:
  using Handler = std::function<void()>;

  int add(Handler handler, std::string name = {}) {
    handlers_.push_back({++lastId_, std::move(name), std::move(handler)});
    return lastId_;
  }
  void remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->id == id) {
        handlers_.erase(it);
        return;
      }
  }
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }
  // The handlers' names in the order they run.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : handlers_) out.push_back(entry.name);
    return out;
  }
  void invoke() const {
    const auto copy = handlers_;
    for (const auto& entry : copy) entry.handler();
  }

 private:
  struct Entry {
    int id;
    std::string name;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};
