#pragma once
// A report that an outside service raises towards the game: a list of handlers,
// called in the order they were added. Handlers may add or remove handlers
// (themselves included) while the report is being raised: a removed handler is
// not called again, an added one is first called by the next raise.
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace rs {

template <typename... Args>
class ServiceReport {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; returns a token (never 0) for Remove.
  int Add(Handler handler) {
    if (!handler) return 0;
    int token = nextToken++;
    entries.push_back({token, std::move(handler), false});
    return token;
  }

  /// Removes the handler of this token; unknown tokens and 0 are ignored.
  void Remove(int token) {
    for (Entry& e : entries) {
      if (e.token == token && !e.removed) {
        e.removed = true;
        ++removedCount;
        break;
      }
    }
    Compact();
  }

  /// Removes every handler.
  void RemoveAll() {
    for (Entry& e : entries) {
      if (!e.removed) {
        e.removed = true;
        ++removedCount;
      }
    }
    Compact();
  }

  /// Number of handlers that would be called now.
  std::size_t Count() const { return entries.size() - removedCount; }

  /// Calls every handler (for the service implementations).
  void Raise(Args... args) {
    ++depth;
    // Handlers added during this raise sit beyond `end` and wait for the next one.
    const std::size_t end = entries.size();
    for (std::size_t i = 0; i < end; ++i) {
      if (entries[i].removed) continue;
      // The entry outlives the call: removal only marks it until depth 0, and a
      // deque keeps element references valid when handlers are added meanwhile.
      Handler& h = entries[i].handler;
      h(args...);
    }
    --depth;
    Compact();
  }

 private:
  struct Entry {
    int token;
    Handler handler;
    bool removed;
  };

  void Compact() {
    if (depth > 0 || removedCount == 0) return;
    std::erase_if(entries, [](const Entry& e) { return e.removed; });
    removedCount = 0;
  }

  std::deque<Entry> entries;
  std::size_t removedCount = 0;
  int depth = 0;
  int nextToken = 1;
};

}  // namespace rs
