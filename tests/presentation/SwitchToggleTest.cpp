// The on/off switch: the knob slides to ±20 and both images blend between their
// active colours and the ones they had when the switch was made.
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/world/World.h"
#include "presentation/SwitchToggle.h"
#include "support/TestWorld.h"

using namespace rs;

TEST(SwitchToggleTest, TheKnobAndTheColoursFollowTheToggleBoundInTheScene) {
  test::TestWorld tw;
  const Color trackGrey{0.6f, 0.6f, 0.65f, 1}, knobWhite = Color::white();
  const Color trackGreen{0.3f, 0.8f, 0.45f, 1}, knobYellow{1, 0.9f, 0.2f, 1};

  // Built inactive, so the switch wakes with its knob already set, as a scene file would.
  GameObject* track = tw.world().CreateObject("Track");
  track->SetActive(false);
  track->AddComponent<RectTransform>();
  track->AddComponent<Image>()->color = trackGrey;
  auto* toggle = track->AddComponent<Toggle>();
  GameObject* knob = tw.world().CreateObject("Knob", &track->transform());
  knob->AddComponent<RectTransform>();
  knob->AddComponent<Image>()->color = knobWhite;
  auto* sw = track->AddComponent<SwitchToggle>();
  sw->uiHandleRectTransform = knob->GetComponent<RectTransform>();
  sw->backgroundActiveColor = trackGreen;
  sw->handleActiveColor = knobYellow;
  ASSERT_TRUE(toggle->onValueChangedCalls.Add(*track, "SwitchToggle", "OnSwitch"));
  track->SetActive(true);

  EXPECT_EQ(sw->toggle.Get(), toggle);
  EXPECT_EQ(sw->backgroundImage.Get(), track->GetComponent<Image>());
  EXPECT_EQ(sw->handleImage.Get(), knob->GetComponent<Image>());
  EXPECT_EQ(sw->backgroundDefaultColor, trackGrey);
  EXPECT_EQ(sw->handleDefaultColor, knobWhite);

  struct Step {
    bool on;
    float knobX;
    Color track, knob;
  };
  for (const Step& s : {Step{false, -20, trackGrey, knobWhite}, Step{true, 20, trackGreen, knobYellow}}) {
    toggle->SetIsOn(s.on);
    tw.Frames(3);  // under way
    EXPECT_NE(knob->transform().localPosition().x, s.knobX);
    tw.Seconds(0.2f);
    EXPECT_FLOAT_EQ(knob->transform().localPosition().x, s.knobX) << s.on;
    EXPECT_EQ(track->GetComponent<Image>()->color, s.track) << s.on;
    EXPECT_EQ(knob->GetComponent<Image>()->color, s.knob) << s.on;
  }
}
