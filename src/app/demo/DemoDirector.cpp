/*
 * Stages an unattended show: a load handler puts a director into each matching scene, Start
 * gathers the actors once, and Update then moves them and runs the timers by frame time. The giant
 * runs apart from that, in a coroutine. Crowd and widget counts set from outside are read in
 * Start, so they have to be set before it runs. Bursts and camera cuts meet in the shake, which
 * goes to whichever camera is current.
 */
#include "app/demo/DemoDirector.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace rs {

void DemoDirector::DeclareFields(FieldList<DemoDirector>& f) {
  f.Add("crowd", &DemoDirector::crowd)
      .Add("runSpeed", &DemoDirector::runSpeed)
      .Add("trackStart", &DemoDirector::trackStart)
      .Add("trackEnd", &DemoDirector::trackEnd)
      .Add("cameraSeconds", &DemoDirector::cameraSeconds)
      .Add("burstSeconds", &DemoDirector::burstSeconds)
      .Add("shake", &DemoDirector::shake)
      .Add("palette", &DemoDirector::palette);
}

RS_REGISTER_COMPONENT(DemoDirector);

namespace {
int crowdOverride = -1;
int widgetTarget = -1;
constexpr const char* kStickman = "prefabs/Stickman";
constexpr const char* kBurst = "prefabs/Effects/Confetti";
}  // namespace

void DemoDirector::SetCrowdSize(int count) { crowdOverride = count; }
void DemoDirector::SetWidgetCount(int count) { widgetTarget = count; }

void DemoDirector::AttachOnLoad() {
  static bool attached = false;
  if (attached) return;
  attached = true;
  SceneManager::sceneLoaded().Add([](const std::string& name) {
    if (!IsDemoScene(name) || !World::HasCurrent()) return;
    World& world = World::Current();
    // Host and component are both looked up before being created, so a scene that already carries
    // a director does not get a second one.
    GameObject* host = world.Find("Demo Director");
    if (!host) host = world.CreateObject("Demo Director");
    if (!host->GetComponent<DemoDirector>()) host->AddComponent<DemoDirector>();
  });
}

void DemoDirector::Start() {
  SceneGraph& world = gameObject().world();
  // Zero is a real override that empties the track; a negative value keeps the scene's own count.
  if (crowdOverride >= 0) crowd = crowdOverride;
  leader_ = world.Find("Leader");
  if (GameObject* g = world.Find("Giant")) giant_ = g->GetComponentInChildren<Animator>();
  if (GameObject* cams = world.Find("Cameras"))
    for (VirtualCamera* v : cams->GetComponentsInChildren<VirtualCamera>(true)) cameras_.emplace_back(v);
  // With several cameras active the last one wins, and NextCamera steps on from this index.
  for (size_t i = 0; i < cameras_.size(); ++i)
    if (cameras_[i] && cameras_[i]->isActiveAndEnabled()) camera_ = int(i);
  if (leader_)
    if (auto* a = leader_->GetComponentInChildren<Animator>()) a->Play("Run");
  SpawnCrowd();
  if (widgetTarget > 0) AddWidgets(widgetTarget);
  if (giant_) StartCoroutine(GiantShow());
  burstTimer_ = 1.0f;
}

void DemoDirector::SpawnCrowd() {
  auto tmpl = Assets::LoadTemplate(kStickman);
  if (!tmpl || crowd <= 0) return;
  SceneGraph& world = gameObject().world();
  GameObject* root = world.CreateObject("Crowd");
  const float lanes[] = {-2.6f, -1.3f, 0.0f, 1.3f, 2.6f};
  // With the defaults, 150 - 0 - 30 gives 120 units; 20 stickmen make 4 rows, 30 apart, from z 14
  // before the sine offsets. The floor of 10 keeps a short track from giving a zero or negative
  // length.
  float length = std::max(10.0f, trackEnd - trackStart - 30.0f);
  int rows = std::max(1, (crowd + 4) / 5);
  runners_.reserve(size_t(crowd));
  for (int i = 0; i < crowd; ++i) {
    int row = i / 5, lane = i % 5;
    float z = trackStart + 14.0f + length * float(row) / float(rows);
    Vector3 pos{lanes[lane] + 0.35f * std::sin(float(i) * 2.3f), 0.1f, z + 1.5f * std::sin(float(i) * 1.7f)};
    // Most stand and wait to be collected; some dance; a few run with the leader.
    int role = (i * 7) % 10;
    // Since 7 and 10 share no factor, ten consecutive indices take each role once: six idle, two
    // dance, two run. Index 4 gives 28 % 10 = 8, a runner.
    const char* state = role < 6 ? "Idle" : role < 8 ? "Dance" : "Run";
    Quaternion facing = Quaternion::Euler(0, role < 8 ? 180.0f : 0.0f, 0);
    GameObject* s = Assets::Instantiate(*tmpl, pos, facing, &root->transform());
    if (!s) return;
    s->SetName("Stickman " + std::to_string(i + 1));
    if (auto* r = s->GetComponentInChildren<MeshRenderer>())
      r->color = palette.empty() ? Color::white() : palette[size_t(i) % palette.size()];
    if (auto* a = s->GetComponentInChildren<Animator>()) a->Play(state, float(i % 7) / 7.0f);
    if (role >= 8) runners_.emplace_back(s);
  }
}

void DemoDirector::AddWidgets(int target) {
  GameObject* panel = gameObject().world().Find("Demo Panel");
  Transform* money = panel ? panel->transform().Find("Money") : nullptr;
  if (!money) return;
  int count = int(panel->GetComponentsInChildren<RectTransform>(true).size());
  // A clone adds its whole subtree to the count, so the total can pass the target: from 10, with 3
  // per clone and a target of 20, the fourth clone ends at 22. With zero the loop would never
  // advance, hence its copy > 0 test.
  int copy = money->gameObject().GetComponentsInChildren<RectTransform>(true).size();
  // A grid of counters down the left of the screen, three to a row.
  for (int i = 0; count < target && copy > 0; ++i, count += copy) {
    GameObject* c = Assets::Instantiate(money->gameObject(), &panel->transform());
    if (!c) return;
    auto* rt = c->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(rt->anchoredPosition + Vector2{-340.0f * float(i % 3), -110.0f * float(1 + i / 3)});
  }
}

void DemoDirector::NextCamera() {
  if (cameras_.empty()) return;
  camera_ = (camera_ + 1) % int(cameras_.size());
  // As the game does: every camera off, then the chosen one on; the brain blends.
  for (auto& c : cameras_)
    if (c) c->gameObject().SetActive(false);
  if (VirtualCamera* next = cameras_[size_t(camera_)].Get()) next->gameObject().SetActive(true);
}

// The shake is armed last, so a missing leader or template gives neither confetti nor shake. Its
// 0.4 seconds match the divisor in Update.
void DemoDirector::Burst() {
  if (!leader_) return;
  auto tmpl = Assets::LoadTemplate(kBurst);
  if (!tmpl) return;
  Vector3 at = leader_->transform().position() + Vector3{0, 1.5f, 10.0f};
  Assets::Instantiate(*tmpl, at, Quaternion::identity());
  shakeLeft_ = 0.4f;
}

// One round takes 11 seconds, and the fade back to idle plays out during the next round's first
// wait.
Coroutine DemoDirector::GiantShow() {
  for (;;) {
    co_await Seconds(3.0f);
    giant_->SetTrigger("Hit");
    co_await Seconds(0.8f);
    giant_->SetTrigger("Hit");
    co_await Seconds(1.2f);
    giant_->SetTrigger("Run");
    co_await Seconds(3.0f);
    giant_->SetTrigger("Die");
    co_await Seconds(3.0f);
    giant_->CrossFade("Idle", 0.5f);
  }
}

void DemoDirector::Update() {
  float dt = Time::deltaTime();
  auto wrap = [&](Transform& t, float speed) {
    Vector3 p = t.position();
    p.z += speed * dt;
    // The overshoot is carried over: on a track from 0 to 150, z 150.1 becomes 0.1, so a wrap
    // loses no distance.
    if (p.z > trackEnd) p.z = trackStart + (p.z - trackEnd);
    t.SetPosition(p);
  };
  if (leader_) wrap(leader_->transform(), runSpeed);
  for (size_t i = 0; i < runners_.size(); ++i)
    if (runners_[i]) wrap(runners_[i]->transform(), runSpeed * (0.8f + 0.1f * float(i % 4)));

  cameraTimer_ += dt;
  if (cameraTimer_ >= cameraSeconds) {
    cameraTimer_ = 0;
    NextCamera();
  }
  burstTimer_ -= dt;
  if (burstTimer_ <= 0) {
    burstTimer_ = burstSeconds;
    Burst();
  }
  // A short shake after each burst, fading out.
  if (shakeLeft_ > 0 && !cameras_.empty()) {
    // The gain falls in a straight line: with shake 0.6 and 0.2 seconds left it is 0.3. The clamp
    // makes the last value written exactly zero.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    if (VirtualCamera* live = cameras_[size_t(camera_)].Get()) live->noise.amplitudeGain = shake * shakeLeft_ / 0.4f;
  }
}

}  // namespace rs
