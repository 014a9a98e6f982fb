// Cost of the widget pass: the draw list of a screen of 50 widgets (20 of them
// texts), as the renderer asks for it every frame, and how much it allocates.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "AllocationCount.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "platform/world/World.h"

namespace {

rs::RectTransform* Widget(rs::World& w, const char* name, rs::Transform& parent, rs::Vector2 pos, rs::Vector2 size) {
  rs::GameObject* go = w.CreateObject(name, &parent);
  auto* rt = go->AddComponent<rs::RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// A shop-like screen: a panel, a header, ten rows of a button (image, icon, label,
// price) and a money counter: 30 images, 20 texts.
struct Screen {
  rs::World world;
  rs::Text* counter = nullptr;
  rs::RectTransform* pulsing = nullptr;
  rs::RectTransform* sliding = nullptr;

  Screen() {
    rs::GameObject* root = world.CreateObject("Canvas");
    root->AddComponent<rs::Canvas>();
    auto* panel = Widget(world, "Panel", root->transform(), {0, 0}, {900, 1600});
    auto* bg = panel->gameObject().AddComponent<rs::Image>();
    bg->sprite = "RoundedPanel";
    bg->type = rs::ImageType::Sliced;
    for (int i = 0; i < 10; ++i) {
      auto* row = Widget(world, "Row", panel->transform(), {0, 700.0f - 150.0f * float(i)}, {800, 130});
      auto* img = row->gameObject().AddComponent<rs::Image>();
      img->sprite = "Pill";
      img->type = rs::ImageType::Sliced;
      row->gameObject().AddComponent<rs::Button>();
      auto* icon = Widget(world, "Icon", row->transform(), {-320, 0}, {96, 96});
      icon->gameObject().AddComponent<rs::Image>()->sprite = i % 2 ? "Star" : "Gun";
      auto* label = Widget(world, "Label", row->transform(), {-40, 0}, {420, 110});
      auto* t = label->gameObject().AddComponent<rs::Text>();
      t->SetText(i % 2 ? "<b>武器 " + std::to_string(i + 1) + "</b>" : "Shotgun level " + std::to_string(i + 1));
      t->fontSize = 48;
      auto* price = Widget(world, "Price", row->transform(), {280, 0}, {220, 110});
      auto* p = price->gameObject().AddComponent<rs::Text>();
      p->SetText("<sprite=0> " + std::to_string(250 * (i + 1)));
      p->fontSize = 44;
      p->outlineWidth = i < 2 ? 2.0f : 0.0f;
    }
    pulsing = panel->transform().GetChild(0)->gameObject().GetComponent<rs::RectTransform>();
    sliding = panel->transform().GetChild(5)->gameObject().GetComponent<rs::RectTransform>();
    // The rest: a header, a fill bar, a timer, a few decorations and the counter.
    for (int i = 0; i < 8; ++i) {
      auto* d = Widget(world, "Deco", root->transform(), {-400.0f + 100.0f * float(i), 880}, {80, 80});
      auto* img = d->gameObject().AddComponent<rs::Image>();
      img->sprite = "Circle";
      img->type = rs::ImageType::Filled;
      img->fillMethod = i % 2 ? rs::FillMethod::Radial360 : rs::FillMethod::Horizontal;
      img->fillAmount = 0.3f + 0.08f * float(i);
    }
    auto* money = Widget(world, "Money", root->transform(), {300, 900}, {300, 90});
    counter = money->gameObject().AddComponent<rs::Text>();
    counter->SetText("<sprite=0> 1250");
  }
};

void BM_WidgetDrawList(benchmark::State& state) {
  if (!rs::Font::Default().valid()) {
    state.SkipWithError("no font");
    return;
  }
  Screen s;
  rs::UiDrawList list;
  const bool countUp = state.range(0) != 0;
  int frame = 0;
  rs::UiBuilder::Build(s.world, 1080, 1920, list);  // first frame: glyphs drawn, layouts made
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    ++frame;
    // What a playing screen does every frame: a pulsing button, a sliding row.
    s.pulsing->transform().SetLocalScale({1.0f + 0.1f * float(frame % 10) / 10.0f, 1.0f, 1.0f});
    s.sliding->anchoredPosition.x = float(frame % 40);
    if (countUp) s.counter->SetText("<sprite=0> " + std::to_string(1000 + frame % 500));
    rs::UiBuilder::Build(s.world, 1080, 1920, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["widgets"] = 50;
  state.counters["quads"] = double(list.vertices.size() / 4);
  state.counters["allocs/frame"] =
      benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_WidgetDrawList)->Arg(0)->Arg(1)->ArgName("countUp")->Unit(benchmark::kMicrosecond);

// The frame-start layout pass over the same screen, and the buttons' reaction check
// (their tint each frame): with nothing changed, and with one row moved by its
// Transform each frame (as a tween does).
void BM_WidgetLayoutPass(benchmark::State& state) {
  Screen s;
  const bool moving = state.range(0) != 0;
  std::vector<rs::Button*> buttons;
  for (rs::GameObject* r : s.world.roots()) r->GetComponentsInChildren(buttons);
  rs::EventSystem::SyncLayout(s.world);
  int frame = 0;
  const uint64_t visits = rs::EventSystem::layoutVisits();
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    ++frame;
    if (moving) s.sliding->transform().SetLocalPosition({float(frame % 40), -50.0f, 0.0f});
    rs::EventSystem::SyncLayout(s.world);
    int reacting = 0;
    for (rs::Button* b : buttons) reacting += b->IsInteractable() ? 1 : 0;
    benchmark::DoNotOptimize(reacting);
  }
  state.counters["visits/frame"] = double(rs::EventSystem::layoutVisits() - visits) / double(state.iterations());
  state.counters["allocs/frame"] =
      benchmark::Counter(double(bench::AllocationCount() - before) / double(state.iterations()));
}
BENCHMARK(BM_WidgetLayoutPass)->Arg(0)->Arg(1)->ArgName("moving");

}  // namespace
