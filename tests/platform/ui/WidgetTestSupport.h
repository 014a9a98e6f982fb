#pragma once
// Building small widget trees in tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"
#include "support/TestWorld.h"

namespace rs::test {

/// A canvas in a test world, and helpers that add widgets to it.
class WidgetTree {
 public:
  explicit WidgetTree(TestWorld& tw, std::string name = "Canvas", int sortingOrder = 0) : tw_(tw) {
    GameObject* go = tw.world().CreateObject(std::move(name));
    canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    root = go->GetComponent<RectTransform>();
  }

  /// An object with a RectTransform under `parent` (the canvas when null).
  RectTransform* Rect(const std::string& name, RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
    GameObject* go = tw_.world().CreateObject(name, &(parent ? parent : root)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = sizeDelta;
    rt->Sync();
    return rt;
  }
  /// A centred rectangle of `size` at `position` from the parent's centre.
  RectTransform* Centred(const std::string& name, RectTransform* parent, Vector2 position, Vector2 size) {
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  /// A centred widget component T on a new object.
  template <class T>
  T* Add(const std::string& name, RectTransform* parent, Vector2 position, Vector2 size) {
    RectTransform* rt = Centred(name, parent, position, size);
    return rt->gameObject().AddComponent<T>();
  }

  Canvas* canvas = nullptr;
  RectTransform* root = nullptr;

 private:
  TestWorld& tw_;
};

/// Log lines written while it lives.
struct LogCapture {
  LogCapture() {
    token = Log::AddSink([this](LogLevel level, std::string_view l) {
      (level == LogLevel::Error ? errors : infos).emplace_back(l);
    });
  }
  ~LogCapture() { Log::RemoveSink(token); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  int token;
  std::vector<std::string> infos, errors;
};

}  // namespace rs::test
