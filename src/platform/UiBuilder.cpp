/*
 * Turns a world's visible interface into a draw list: world texts first, then each root canvas's
 * object tree. Build refreshes a canvas before DrawNode walks it depth first, parents ahead of
 * children, handing the accumulated group alpha down.
 */
#include "platform/UiBuilder.h"

#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"
#include "platform/UiPainter.h"
#include "platform/World.h"
#include "platform/WorldText.h"

namespace rs {

namespace {

// Initialized for its side effect: Build becomes the draw list's builder during static
// initialization.
[[maybe_unused]] const bool kInstalled = (UiDrawList::SetBuilder(&UiBuilder::Build), true);

void DrawNode(GameObject& go, UiPainter& painter, float alpha) {
  if (!go.activeInHierarchy()) return;
  const auto& comps = go.components();
  // alpha is a by-value parameter, so a group fades only this object and its subtree. Inherited
  // 0.5 with a group of 0.5 gives 0.25, or 0.5 when the group ignores its parents.
  for (const auto& c : comps)
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && g->IsAlive())
      alpha = (g->ignoreParentGroups ? 1.0f : alpha) * Mathf::Clamp01(g->alpha);
  if (alpha <= 0.0f) return;
  bool placed = false;
  for (size_t i = 0; i < comps.size(); ++i) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (!g || !g->enabled() || !g->IsAlive()) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // Synced and placed once per object, however many graphics it has.
    if (!placed) {
      rt->Sync();
      painter.SetTransform(go.transform().localToWorldMatrix());
      placed = true;
    }
    painter.SetAlpha(alpha);
    g->Draw(painter);
  }
  for (Transform* child : go.transform().children()) DrawNode(child->gameObject(), painter, alpha);
}

}  // namespace

void UiBuilder::Build(World& world, int screenWidth, int screenHeight, UiDrawList& out) {
  out.Clear();
  InputState& input = world.input();
  // Sizes of zero or less leave the input's last screen size alone.
  if (screenWidth > 0 && screenHeight > 0 &&
      (input.screenWidth() != screenWidth || input.screenHeight() != screenHeight))
    input.SetScreenSize(screenWidth, screenHeight);
  UiPainter painter(out);

  static std::vector<WorldText*> texts;
  WorldText::Visible(world, texts);
  for (WorldText* t : texts) t->Draw(painter);

  static std::vector<Canvas*> canvases;
  Canvas::RootCanvases(world, canvases);
  for (Canvas* c : canvases) {
    c->Refresh();
    DrawNode(c->gameObject(), painter, 1.0f);
  }
}

}  // namespace rs
