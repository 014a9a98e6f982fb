/*
 * Turns the touches of a pass into enter, stay and exit events by comparing them with the pairs
 * kept from the pass before.
 */
#include "platform/backends/bullet/TriggerContacts.h"

namespace rs {

void TriggerContacts::Touch(const Side& x, const Side& y) {
  const Side& a = x.id < y.id ? x : y;
  const Side& b = x.id < y.id ? y : x;
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), a,
                             [&](const Contact& c, const Side& s) { return Before(c, s.id, b.id); });
  if (it != contacts_.end() && it->a.id == a.id && it->b.id == b.id) {
    // Only a stale pair needs confirming; a new pair reported twice stays New and so gives a
    // single enter.
    if (it->state == State::Stale) it->state = State::Confirmed;
    return;
  }
  contacts_.insert(it, Contact{a, b, State::New});
}

void TriggerContacts::EndPass(std::vector<Event>& out) {
  size_t kept = 0;
  for (size_t i = 0; i < contacts_.size(); ++i) {
    Contact& c = contacts_[i];
    switch (c.state) {
      case State::New: out.push_back({Kind::Enter, c.a, c.b}); break;
      case State::Kept:
      case State::Confirmed: out.push_back({Kind::Stay, c.a, c.b}); break;
      // The continue skips the copy below, which is how an ended pair drops out while the rest
      // close up in order.
      case State::Stale: out.push_back({Kind::Exit, c.a, c.b}); continue;
    }
    c.state = State::Kept;
    contacts_[kept++] = c;
  }
  contacts_.resize(kept);
}

}  // namespace rs
