/*
 * Keeps a sprite as a name and turns it into an atlas entry only when asked. New names come in
 * through the field codec or SetSprite, and both check them against the atlas's list of names,
 * which does not need the atlas drawn; the first lookup in activeSprite may draw it. Enabling and
 * disabling a component keeps the list behind Enabled() up to date.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/render/EnabledList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/GameObject.h"

namespace rs {

namespace {

EnabledList<SpriteRenderer>& Listed() {
  static EnabledList<SpriteRenderer> list;
  return list;
}

std::string KnownSprites() {
  std::string known;
  for (std::string_view n : SpriteAtlas::Names()) known += (known.empty() ? "" : ", ") + std::string(n);
  return known;
}

}  // namespace

bool FieldCodec<SpriteName>::Read(const Json& j, SpriteName& out, FieldReader& r) {
  if (!j.is_string()) return r.Expected("a sprite's name in the sprite atlas (\"Money\") or \"\"", j);
  const auto& name = j.get_ref<const std::string&>();
  if (!name.empty() && !SpriteAtlas::Has(name))
    return r.Fail("no sprite named " + Quoted(name) + " in the sprite atlas; its sprites are " + KnownSprites());
  out.value = name;
  return true;
}

void SpriteRenderer::DeclareFields(FieldList<SpriteRenderer>& f) {
  f.Add("sprite", &SpriteRenderer::sprite_).Add("color", &SpriteRenderer::color).Add("size", &SpriteRenderer::size);
}

RS_REGISTER_COMPONENT(SpriteRenderer);

bool SpriteRenderer::SetSprite(std::string_view name) {
  if (!name.empty() && !SpriteAtlas::Has(name)) {
    Log::Error("sprite renderer on \"" + gameObject().name() + "\": no sprite named " + Quoted(name) +
               " in the sprite atlas; its sprite is unchanged");
    return false;
  }
  sprite_.value = name;
  return true;
}

// The name is compared on each call because reading the "sprite" field changes sprite_ without
// passing through SetSprite. While the name stays the same, the pointer found earlier is returned
// without another atlas lookup.
const Sprite* SpriteRenderer::activeSprite() {
  if (!resolvedOnce_ || resolvedName_ != sprite_.value) {
    resolvedOnce_ = true;
    resolvedName_ = sprite_.value;
    resolved_ = sprite_.value.empty() ? nullptr : SpriteAtlas::Default().Find(sprite_.value);
  }
  return resolved_;
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Enabled() { return Listed().items(); }

void SpriteRenderer::OnEnable() { Listed().Add(this); }
void SpriteRenderer::OnDisable() { Listed().Remove(this); }

}  // namespace rs
