/*
 * Turns an effect index or a template into a copy in the scene, with its scale multiplied by the
 * caller's factor. World launches by index first look in kept_ for a played-out copy to restart;
 * failing that, they instantiate the template and may add the new copy to kept_. UI launches
 * instantiate under _UISpace, which Init takes from the UIManager, so Init has to come before a UI
 * launch can succeed. Update runs Init itself when no boot step has, then polls the developer
 * keys.
 */
#include "presentation/ParticleManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/world/World.h"
#include "ui/UIManager.h"

namespace rs {
namespace {
constexpr const char* kOutOfRange = "Particle Manager: Effect index is out of range";

struct DeveloperKey {
  Key key;
  int effect;
};
constexpr DeveloperKey kDeveloperKeys[] = {{Key::L, 0}, {Key::K, 1}, {Key::M, 2}};

// Multiplies the scale the object already has instead of replacing it: a copy at 0.5 launched with
// 2 ends at 1.
void MultiplyScale(GameObject& go, float scaleMultiplier) {
  go.transform().SetLocalScale(go.transform().localScale() * scaleMultiplier);
}
}  // namespace

void ParticleManager::DeclareFields(FieldList<ParticleManager>& f) {
  f.Add("particleEffects", &ParticleManager::particleEffects).Add("UIParticleEffects", &ParticleManager::UIParticleEffects);
}

RS_REGISTER_COMPONENT(ParticleManager);

void ParticleManager::Init() {
  // Set even when the UIManager or its panel is missing, so Update does not retry and log the
  // error again every frame. A later direct call still reads the panel afresh.
  initialized_ = true;
  UIManager* ui = UIManager::Instance();
  _UISpace = ui ? ui->UISpacePanel.Get() : nullptr;
  if (!ui) Log::Error("ParticleManager: the scene has no UIManager, so UI effects have nowhere to go");
  else if (!_UISpace) Log::Error("ParticleManager: the UIManager has no UISpacePanel, so UI effects have nowhere to go");
}

bool ParticleManager::InRange(int index, size_t size) {
  // A negative index is outside the list as much as one past its end.
  if (index >= 0 && static_cast<size_t>(index) < size) return true;
  Log::Error(kOutOfRange);
  return false;
}

// Expects an index that InRange has accepted. On a hit, `scale` receives the copy's own scale; on
// nullptr it is left untouched.
GameObject* ParticleManager::TakeKept(int index, Vector3& scale) {
  // One list per template. Launch indexes kept_ after this call without a check of its own, so the
  // growth has to happen even when no copy is found.
  if (kept_.size() < particleEffects.size()) kept_.resize(particleEffects.size());
  std::vector<KeptEffect>& copies = kept_[static_cast<size_t>(index)];
  // Gone copies are dropped before the loop, which uses each object without a null check. This
  // also frees their places under kMaxKeptPerEffect.
  std::erase_if(copies, [](const KeptEffect& k) { return !k.object; });
  for (const KeptEffect& k : copies) {
    GameObject* go = k.object.Get();
    // Switched off by its own system once played, and still ours (not re-parented).
    if (!go->activeSelf() && go->transform().parent() == &transform()) {
      scale = k.scale;
      return go;
    }
  }
  return nullptr;
}

GameObject* ParticleManager::Launch(int index, Vector3 pos, float scaleMultiplier) {
  if (!InRange(index, particleEffects.size())) return nullptr;
  Vector3 scale;
  if (GameObject* go = TakeKept(index, scale)) {
    Transform& t = go->transform();
    // The copy is placed, turned and scaled while still switched off, so its systems start at the
    // new spot and not at the previous one.
    t.SetPosition(pos);
    t.SetRotation(Quaternion::identity());
    // Starts from the stored scale, not the current one, so multipliers do not pile up: a copy of
    // scale 1 launched at 2 and later at 3 gets 3, not 6.
    t.SetLocalScale(scale * scaleMultiplier);
    go->SetActive(true);  // its systems play from the start again
    return go;
  }
  GameObject* go = particleEffects[static_cast<size_t>(index)].Instantiate(pos, Quaternion::identity(), &transform());
  if (!go) return nullptr;
  // A copy that would remove itself once played switches itself off instead and is kept.
  std::vector<KeptEffect>& copies = kept_[static_cast<size_t>(index)];
  ParticleSystem* system = go->GetComponent<ParticleSystem>();
  // Only a system on the copy's root object counts here. A looping one does not finish by itself,
  // so it would not become free for reuse.
  if (system && system->stopAction == ParticleStopAction::Destroy && !system->looping &&
      copies.size() < kMaxKeptPerEffect) {
    if (copies.capacity() == 0) copies.reserve(kMaxKeptPerEffect);
    system->stopAction = ParticleStopAction::Disable;
    // The scale is stored before MultiplyScale runs below; the other way round, the first launch's
    // multiplier would be part of every reuse.
    copies.push_back({Ref<GameObject>(go), go->transform().localScale()});
  }
  MultiplyScale(*go, scaleMultiplier);
  return go;
}

GameObject* ParticleManager::LaunchEffect(const TemplateRef& effect, Vector3 pos, float scaleMultiplier) {
  GameObject* go = effect.Instantiate(pos, Quaternion::identity(), &transform());
  if (go) MultiplyScale(*go, scaleMultiplier);
  return go;
}

GameObject* ParticleManager::LaunchUI(int index, Vector3 screenPos, float scaleMultiplier, bool autoDestroy) {
  if (!InRange(index, UIParticleEffects.size())) return nullptr;
  return LaunchEffectUI(UIParticleEffects[static_cast<size_t>(index)], screenPos, scaleMultiplier, autoDestroy);
}

GameObject* ParticleManager::LaunchEffectUI(const TemplateRef& effect, Vector3 screenPos, float scaleMultiplier,
                                            bool autoDestroy) {
  RectTransform* space = _UISpace.Get();
  if (!space) {
    Log::Error("ParticleManager: no UI space to launch " + effect.path() + " under");
    return nullptr;
  }
  GameObject* go = effect.Instantiate(screenPos, Quaternion::identity(), &space->transform());
  if (!go) return nullptr;
  if (autoDestroy) {
    const ParticleSystem* ps = go->GetComponent<ParticleSystem>();
    if (!ps) ps = go->GetComponentInChildren<ParticleSystem>(true);
    // The root's system sets the delay, else one found in the children; a copy with neither gets a
    // delay of 0.
    go->world().Destroy(go, ps ? ps->duration : 0.0f);
  }
  MultiplyScale(*go, scaleMultiplier);
  return go;
}

void ParticleManager::Update() {
  if (!initialized_) Init();  // previews and tools run no boot step
  for (const DeveloperKey& k : kDeveloperKeys) {
    if (!Input::GetKeyDown(k.key)) continue;
    // The UI space's own origin: its pivot, the middle of the screen for a full-screen panel.
    const Vector3 origin = _UISpace ? _UISpace->transform().position() : Vector3::zero();
    // LaunchUI checks the index, so pressing M with only two UI effects in the list logs the range
    // error and launches nothing.
    if (GameObject* effect = LaunchUI(k.effect, origin, 1.0f, true)) Log::Info(effect->name());
  }
}

}  // namespace rs
