#pragma once
// The touching collider pairs that produce trigger events, kept in a stable order
// (by the creation order of the two colliders), and the events of one physics step.
// A pass re-tests only the pairs with a side that moved or changed: the others keep
// their state. Knows nothing of Bullet; colliders are slots of the physics system.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rs {

class TriggerContacts {
 public:
  /// One collider of a pair: the system's slot and registration serial, and the
  /// collider's instance id (creation order).
  struct Side {
    int slot = -1;
    uint32_t serial = 0;
    uint64_t id = 0;
  };
  enum class Kind : uint8_t { Enter, Stay, Exit };
  /// An event of a pair; `a` is the older collider.
  struct Event {
    Kind kind;
    Side a, b;
  };

  /// Starts a pass: pairs with a side for which `changed(slot)` holds are dropped unless
  /// Touch finds them again before EndPass.
  template <class Changed>
  void BeginPass(Changed&& changed) {
    for (Contact& c : contacts_) c.state = (changed(c.a.slot) || changed(c.b.slot)) ? State::Stale : State::Kept;
  }
  /// Two colliders touch in this pass.
  void Touch(const Side& x, const Side& y);
  /// Ends the pass: appends this step's events in pair order (enter for new pairs, stay
  /// for lasting ones, exit for ended ones) and forgets the ended pairs.
  void EndPass(std::vector<Event>& out);
  /// Ends every pair of a collider that leaves, calling ended(survivor, leaving) for each
  /// in pair order.
  template <class Ended>
  void Remove(int slot, Ended&& ended) {
    for (const Contact& c : contacts_) {
      if (c.a.slot == slot) ended(c.b, c.a);
      else if (c.b.slot == slot) ended(c.a, c.b);
    }
    std::erase_if(contacts_, [slot](const Contact& c) { return c.a.slot == slot || c.b.slot == slot; });
  }
  /// Pairs touching now.
  size_t size() const { return contacts_.size(); }

 private:
  enum class State : uint8_t { Kept, Stale, Confirmed, New };
  struct Contact {
    Side a, b;
    State state;
  };
  static bool Before(const Contact& c, uint64_t a, uint64_t b) { return c.a.id < a || (c.a.id == a && c.b.id < b); }

  std::vector<Contact> contacts_;  // sorted by (a.id, b.id)
};

}  // namespace rs
