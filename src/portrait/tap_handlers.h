#pragma once
// A list of handlers without arguments, run on a tap. Handlers are added and removed one at
// a time (by the id add() returned) or all at once; running a copy lets a handler change the
// list while it runs.

#include <functional>
#include <utility>
#include <vector>

class TapHandlers {
 public:
  using Handler = std::function<void()>;

  int add(Handler handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  void remove(int id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == id) {
        handlers_.erase(it);
        return;
      }
  }
  void clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }
  void invoke() const {
    const auto copy = handlers_;
    for (const auto& entry : copy) entry.second();
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int lastId_ = 0;
};
