/*
 * Build first brings the world's screen size up to date, because world texts take their scale from
 * it, then draws texts and canvases through one UiPainter into the output list. DrawNode walks a
 * canvas depth first, handing the accumulated group alpha down by value and setting the painter's
 * alpha before each graphic draws. Particle systems met on the walk bypass the painter's transform
 * and add their quads straight to the list.
 */
#include "platform/input/Input.h"
#include "platform/ui/UiBuilder.h"

#include <cmath>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/WorldText.h"

namespace rs {

namespace {

// The comma expression calls SetBuilder during static initialisation; the true after it merely
// gives the constant a value.
[[maybe_unused]] const bool kInstalled = (UiDrawList::SetBuilder(&UiBuilder::Build), true);

// A particle system under a canvas: each particle a sprite in screen pixels (the
// world space of a screen canvas), sized, faded and turned as the 3-D billboards
// are. The pass blends by alpha only, so additive effects draw alpha blended.
void DrawParticles(const ParticleSystem& ps, UiPainter& painter) {
  const SpriteAtlas& atlas = SpriteAtlas::Default();
  // Both sprites are looked up once, on the first call, and kept; when the chosen one is missing,
  // nothing is drawn.
  static const Sprite* const circle = atlas.Find("Circle");
  static const Sprite* const square = atlas.Find("Square");
  const Sprite* sprite = ps.look == ParticleLook::Square ? square : circle;
  if (!sprite) return;
  const Vector2 uvs[4] = {sprite->uvMin, {sprite->uvMax.x, sprite->uvMin.y}, sprite->uvMax,
                          {sprite->uvMin.x, sprite->uvMax.y}};
  const float groupAlpha = painter.alpha();
  ps.ForEachDrawn([&](const Particle& p, Vector3 at, float size, float alpha) {
    const float radians = p.rotation * Mathf::Deg2Rad;
    const float h = size * 0.5f;
    // With size 10 and no rotation, h is 5, ax is (5, 0) and ay is (0, 5), so the corners lie 5
    // pixels either side of the centre.
    const Vector2 ax{std::cos(radians) * h, std::sin(radians) * h};  // half of the turned x axis
    const Vector2 ay{-ax.y, ax.x};                                    // half of the turned y axis
    const Vector2 c{at.x, at.y};
    const Vector2 corners[4] = {c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
    painter.list().AddQuad(corners, uvs, PackColor({p.color.r, p.color.g, p.color.b, alpha * groupAlpha}),
                           &atlas.texture());
  });
}

void DrawNode(GameObject& go, UiPainter& painter, float alpha) {
  if (!go.activeInHierarchy()) return;
  const auto& comps = go.components();
  // Groups are applied before any component draws, so their place in the component list doesn't
  // matter. An incoming alpha of 0.5 and a group alpha of 0.5 give 0.25, or 0.5 when the group
  // ignores its parents.
  for (const auto& c : comps)
    if (auto* g = GameObject::As<CanvasGroup>(c.get()); g && g->enabled() && g->IsAlive())
      alpha = (g->ignoreParentGroups ? 1.0f : alpha) * Mathf::Clamp01(g->alpha);
  if (alpha <= 0.0f) return;
  bool placed = false;
  for (size_t i = 0; i < comps.size(); ++i) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (!g) {
      if (auto* ps = dynamic_cast<ParticleSystem*>(comps[i].get()))
        if (ps->enabled() && ps->IsAlive() && ps->particleCount() > 0) DrawParticles(*ps, painter);
      continue;
    }
    if (!g->enabled() || !g->IsAlive()) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // The transform is set once per object, at its first drawable graphic, and serves the others
    // on it.
    if (!placed) {
      rt->Sync();
      painter.SetTransform(go.transform().localToWorldMatrix());
      placed = true;
    }
    painter.SetAlpha(alpha);
    g->Draw(painter);
  }
  // Children start from this object's alpha and set their own transform, so nothing needs
  // restoring after the recursion.
  for (Transform* child : go.transform().children()) DrawNode(child->gameObject(), painter, alpha);
}

}  // namespace

void UiBuilder::Build(SceneGraph& world, int screenWidth, int screenHeight, UiDrawList& out) {
  out.Clear();
  InputState* input = world.system<InputState>();
  if (input && screenWidth > 0 && screenHeight > 0 &&
      (input->screenWidth() != screenWidth || input->screenHeight() != screenHeight))
    input->SetScreenSize(screenWidth, screenHeight);
  UiPainter painter(out);

  // Static, so its capacity carries over between frames; Visible clears it before filling it.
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
