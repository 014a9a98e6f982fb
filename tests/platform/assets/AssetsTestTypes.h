#pragma once
// Component types the asset tests load from files: one field of every kind,
// a subclass, an interface and a record.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/Component.h"

namespace rs::test {

/// Hooks seen by the test components, in order: "<object>/<label>:Awake:<target name or ->".
std::vector<std::string>& AssetEvents();

enum class Mood { Calm = 0, Angry = 5 };
RS_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"})

enum class Speed : uint8_t { Slow, Fast };  // no names: numbers only

struct ITestSignal {
  virtual ~ITestSignal() = default;
  virtual int Strength() const = 0;
};

/// A stop on a route: a record with a reference inside.
struct Waypoint {
  Vector3 at;
  float wait = 0;
  Ref<GameObject> marker;
  static void DeclareFields(FieldList<Waypoint>& f) {
    f.Add("at", &Waypoint::at).Add("wait", &Waypoint::wait).Add("marker", &Waypoint::marker);
  }
};

class TestProbe : public Component {
 public:
  static void DeclareFields(FieldList<TestProbe>& f);
  void Awake() override;

  bool flag = false;
  int count = 0;
  int64_t big = 0;
  float speed = 1;
  double precise = 0;
  std::string label;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion turn;
  Color tint = Color::white();
  Mood mood = Mood::Calm;
  Speed pace = Speed::Slow;
  std::vector<int> numbers;
  std::vector<bool> switches;
  std::array<float, 2> pair{};
  std::vector<Waypoint> route;
  Ref<GameObject> target;
  Ref<TestProbe> partner;
  std::vector<Ref<GameObject>> targets;
  Ref<ITestSignal> signal;
  TemplateRef spawn;
  AnimationCurve curve;
  LayerMask mask;
  int runtimeOnly = 0;  // not a field: cloning leaves it at its default
};

/// A subclass with one field of its own.
class TestRider : public TestProbe {
 public:
  static void DeclareFields(FieldList<TestRider>& f) {
    f.Inherit<TestProbe>();
    f.Add("saddle", &TestRider::saddle);
  }
  float saddle = 0;
};

/// A subclass without fields of its own: it has its base's.
class TestWalker : public TestProbe {};

class TestBeacon : public Component, public ITestSignal {
 public:
  static void DeclareFields(FieldList<TestBeacon>& f) { f.Add("power", &TestBeacon::power); }
  int Strength() const override { return power; }
  int power = 0;
};

/// A component type that is not registered: objects holding it cannot be cloned.
class TestUnregistered : public Component {};

}  // namespace rs::test
