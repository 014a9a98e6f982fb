// Floating texts: screen messages that overlap and remove themselves, texts
// rising from world points, reuse shrinking the previous text, and the count that
// adds up while launches follow each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/FloatingText.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"
#include "platform/ui/WidgetTestSupport.h"

using namespace rs;

namespace {

// Launches floating texts in a world with a main camera and a disabled UI camera, then steps time
// and reads the texts back as children of the FloatingText object. The tests follow position,
// scale, alpha and lifetime, which run on separate schedules, so most checks sit just before or
// after a moment when one of them changes. A frame is 1/60 s, which turns the frame counts into
// times.
class FloatingTextTest : public ::testing::Test {
 protected:
  FloatingTextTest() {
    GameObject* eye = tw.world().CreateObject("Main Camera");
    camera = eye->AddComponent<Camera>();
    RectTransform* rect =
        widgets.Rect("FloatingText", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    texts = rect->gameObject().AddComponent<FloatingText>();
    texts->collectingText = TemplateRef("prefabs/UI/FloatingText");
    GameObject* ui = tw.world().CreateObject("UI Camera");
    ui->SetTag("UI Camera");
    uiCamera = ui->AddComponent<Camera>();
    // Disabled, so that Camera::Main() goes on giving the other camera.
    uiCamera->SetEnabled(false);
    // The component picks up its rectangle and the UI camera on its first run, so this frame has
    // to come after both exist.
    tw.Frames(1);
  }

  // The texts on screen now, oldest first.
  std::vector<Text*> Shown() const {
    // Relies on new texts being added as the last child. A text shrunk to nothing still counts
    // until it is removed.
    std::vector<Text*> out;
    for (Transform* child : texts->transform().children())
      if (Text* t = child->gameObject().GetComponent<Text>()) out.push_back(t);
    return out;
  }
  // The absolute screen height, not the distance climbed; a caller that wants the distance
  // subtracts the start.
  static float Rise(Text* t) { return t->transform().position().y; }

  test::TestWorld tw;
  test::WidgetTree widgets{tw};
  Camera* camera = nullptr;
  Camera* uiCamera = nullptr;
  FloatingText* texts = nullptr;
};

TEST_F(FloatingTextTest, TakesItsRectangleAndTheUICameraWhenItFirstRuns) {
  EXPECT_EQ(texts->rectTransform.Get(), texts->GetComponent<RectTransform>());
  EXPECT_EQ(texts->uiCamera.Get(), uiCamera);
  EXPECT_EQ(Camera::Main(), camera) << "the disabled UI camera never becomes the main one";
}

TEST_F(FloatingTextTest, ScreenTextsInQuickSuccessionOverlapRiseFadeAndGoAfterASecond) {
  texts->LaunchScreenPos("Ad Not Loaded.", Color::white(), Vector3::zero());
  tw.Frames(6);
  texts->LaunchScreenPos("Ad Not Loaded.", Color::white(), Vector3::zero());
  // These pointers are used only up to 0.983 s, while both texts still exist. Later checks call
  // Shown() again.
  std::vector<Text*> shown = Shown();
  ASSERT_EQ(shown.size(), 2u) << "both texts are up at once";
  EXPECT_EQ(shown[1]->text(), "Ad Not Loaded.");
  EXPECT_EQ(texts->currentCollectingText.Get(), shown[1]);
  ExpectNear(shown[1]->transform().position(), {540, 960, 0});  // the centre of the screen

  tw.Frames(14);  // 0.333 s after the first: its rise is done, both still opaque
  EXPECT_NEAR(Rise(shown[0]), 990, 0.01f) << "30 units up";
  EXPECT_NEAR(shown[0]->transform().localScale().x, 1.4f, 0.02f);
  EXPECT_EQ(shown[0]->color.a, 1.0f);
  EXPECT_EQ(shown[1]->color.a, 1.0f);
  tw.Frames(20);  // 0.667 s: the first fades (0.2 s after its rise), the second starts to
  EXPECT_GT(shown[0]->color.a, 0.0f);
  EXPECT_LT(shown[0]->color.a, 0.8f);
  EXPECT_LT(shown[1]->color.a, 1.0f) << "the earlier launch did not stop the later one's fade";
  tw.Frames(19);  // 0.983 s
  EXPECT_EQ(shown[0]->color.a, 0.0f);
  EXPECT_EQ(Shown().size(), 2u);
  // Frame 61: the first text is 1.017 s old, the second, launched 6 frames later, only 55 frames
  // or 0.917 s. Five more frames bring the second to its full second.
  tw.Frames(2);
  ASSERT_EQ(Shown().size(), 1u) << "the first text is gone after 1 s";
  tw.Frames(5);
  EXPECT_TRUE(Shown().empty()) << "and the second 1 s after its own launch";
}

TEST_F(FloatingTextTest, AWorldTextRisesFromItsScreenPointAndFadesAfterTheGivenDelay) {
  // Moved back along z, so that the origin lies in front of the camera and projects to the centre
  // of the screen.
  camera->transform().SetPosition({0, 0, -10});
  texts->Launch("新皮肤!", Color{1, 0, 1, 1}, {0, 0, 0}, false, 0.6f);
  ASSERT_EQ(Shown().size(), 1u);
  Text* t = Shown()[0];
  EXPECT_EQ(t->text(), "新皮肤!");
  EXPECT_EQ(t->color.g, 0.0f);
  ExpectNear(t->transform().position(), {540, 960, 0});  // the camera looks straight at it
  tw.Seconds(0.5f);
  EXPECT_NEAR(Rise(t), 1160, 0.01f) << "200 units up";
  // 0.85 s after the launch. The fade counts its 0.6 s from the end of the rise, not from the
  // launch.
  tw.Seconds(0.35f);
  EXPECT_EQ(t->color.a, 1.0f) << "until 0.6 s after the rise it stays opaque";
  tw.Seconds(0.4f);
  EXPECT_EQ(t->color.a, 0.0f);
  // This makes 1.55 s and the next step 1.65 s, either side of the 1.6 s lifetime.
  tw.Seconds(0.3f);
  EXPECT_EQ(Shown().size(), 1u) << "kept for 1.6 s";
  tw.Seconds(0.1f);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(FloatingTextTest, AReusedLaunchShrinksThePreviousTextAndStopsItsRise) {
  texts->Launch("A", Color::white(), {0, 0, 5}, true, 0);
  // 0.1 s, short enough to catch the first text in mid-rise; a finished rise could not show that
  // it was stopped.
  tw.Frames(6);
  Text* first = Shown()[0];
  const float risen = Rise(first);
  texts->Launch("B", Color::white(), {0, 0, 5}, true, 0);
  tw.Frames(10);
  EXPECT_EQ(first->transform().localScale().x, 0.0f) << "shrunk to nothing in 0.15 s";
  EXPECT_EQ(Rise(first), risen) << "its rise was stopped";
  EXPECT_GT(Shown()[1]->transform().localScale().x, 1.0f) << "the new text grows";

  // The shown texts are now A, B and C, so index 1 is still B, the one a reusing launch would have
  // shrunk.
  texts->Launch("C", Color::white(), {0, 0, 5}, false, 0);
  tw.Frames(10);
  EXPECT_GT(Shown()[1]->transform().localScale().x, 1.0f) << "without reuse the previous text stays";
}

TEST_F(FloatingTextTest, CountsLaunchedInQuickSuccessionAddUpUntilARiseCompletes) {
  std::vector<std::string> seen;
  // Launches come 5 frames, or 0.083 s, apart, before the newest rise can complete, so each adds
  // its 1 to the running value.
  for (int i = 0; i < 3; ++i) {
    texts->Launch(1, Color::white(), {0, 0, 5}, true, "+", " $");
    seen.push_back(texts->currentCollectingText->text());
    tw.Frames(5);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"+1 $", "+2 $", "+3 $"}));
  tw.Seconds(0.3f);
  EXPECT_EQ(texts->lastValue, 0) << "a completed rise starts the count again";
  // The count was reset, so the text is 5 and not 3 + 5 = 8.
  texts->Launch(5, Color::white(), {0, 0, 5}, false, "", "");
  Text* t = texts->currentCollectingText.Get();
  EXPECT_EQ(t->text(), "5");
  const float start = Rise(t);
  tw.Seconds(0.35f);
  // 1920 / 24 = 80 units, measured from the text's own start.
  EXPECT_NEAR(Rise(t) - start, 1920.0f / 24, 0.01f) << "a 24th of the screen height";
  tw.Seconds(0.7f);
  EXPECT_TRUE(Shown().empty()) << "counts last 1 s";
}

}  // namespace
