/*
 * Supplies the probe's loadable fields, its awake hook and the log that hook writes to, and
 * registers the test components so that asset files can name them. The log is one static list
 * shared by the whole process, so entries stay until a test clears it.
 */
#include "platform/assets/AssetsTestTypes.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace rs::test {

std::vector<std::string>& AssetEvents() {
  static std::vector<std::string> events;
  return events;
}

// The strings are the keys used in asset files. A member left out, such as runtimeOnly, is neither
// loaded, cloned nor written.
void TestProbe::DeclareFields(FieldList<TestProbe>& f) {
  f.Add("flag", &TestProbe::flag)
      .Add("count", &TestProbe::count)
      .Add("big", &TestProbe::big)
      .Add("speed", &TestProbe::speed)
      .Add("precise", &TestProbe::precise)
      .Add("label", &TestProbe::label)
      .Add("v2", &TestProbe::v2)
      .Add("v3", &TestProbe::v3)
      .Add("v4", &TestProbe::v4)
      .Add("turn", &TestProbe::turn)
      .Add("tint", &TestProbe::tint)
      .Add("mood", &TestProbe::mood)
      .Add("pace", &TestProbe::pace)
      .Add("numbers", &TestProbe::numbers)
      .Add("switches", &TestProbe::switches)
      .Add("pair", &TestProbe::pair)
      .Add("route", &TestProbe::route)
      .Add("target", &TestProbe::target)
      .Add("partner", &TestProbe::partner)
      .Add("targets", &TestProbe::targets)
      .Add("signal", &TestProbe::signal)
      .Add("spawn", &TestProbe::spawn)
      .Add("curve", &TestProbe::curve)
      .Add("mask", &TestProbe::mask);
}

void TestProbe::Awake() {
  AssetEvents().push_back(gameObject().name() + "/" + label + ":Awake:" + (target ? target->name() : "-"));
}

RS_REGISTER_COMPONENT(TestProbe);
RS_REGISTER_COMPONENT(TestRider);
RS_REGISTER_COMPONENT(TestWalker);
RS_REGISTER_COMPONENT(rs::test::TestBeacon);

}  // namespace rs::test
