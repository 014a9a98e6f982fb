#include "platform/render/DrawDeferred.h"

namespace rs {

namespace {
struct Queued {
  DrawDeferred* piece;
  SceneGraph* world;
};
std::vector<Queued>& Queue() {
  static std::vector<Queued> queue;
  return queue;
}
}  // namespace

size_t DrawDeferred::queuedCount() { return Queue().size(); }

void DrawDeferred::DeferToDraw(SceneGraph& world) {
  if (deferredSlot_ >= 0) return;
  deferredSlot_ = int(Queue().size());
  Queue().push_back({this, &world});
}

void DrawDeferred::CancelDeferred() {
  if (deferredSlot_ < 0) return;
  std::vector<Queued>& q = Queue();
  // Removing moves the last piece into the gap.
  q[size_t(deferredSlot_)] = q.back();
  q[size_t(deferredSlot_)].piece->deferredSlot_ = deferredSlot_;
  q.pop_back();
  deferredSlot_ = -1;
}

void DrawDeferred::PrepareForDraw(SceneGraph& world) {
  std::vector<Queued>& q = Queue();
  for (size_t i = 0; i < q.size();) {
    if (q[i].world != &world) {
      ++i;
      continue;
    }
    q[i].piece->CatchUpNow();  // the last piece moves into slot i, which is looked at next
  }
}

}  // namespace rs
