/*
 * Puts a simulated finger on the screen of a test world and checks what the polled input state
 * says frame by frame. Touch, Drag and Release act on the simulated device, and the checks read
 * the result after frames have run. The same finger is read both as touch 0 and as mouse button 0,
 * so the two views must agree. The later tests put several finger events between two frames and
 * expect each phase to get a frame of its own.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

using namespace rs;
using rs::test::TestWorld;

TEST(Input, TouchPhasesAndPrimaryPointer) {
  TestWorld tw;
  tw.Touch(100, 200);
  tw.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));

  tw.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  tw.Drag(160, 200, 0.05f);  // three frames of 20 px
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The state left behind is that of the drag's last frame, so the delta is 20 and not the whole
  // 60.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 160.0f);

  tw.Release();
  tw.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // An ended touch is still listed in its last frame, and one frame later the list is empty.
  tw.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, ATapWithinOneFrameIsStillSeen) {
  TestWorld tw;
  tw.Touch(10, 10);
  tw.Release();
  tw.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  tw.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, ALiftAndANewTouchWithinOneFrameAreTwoTouches) {
  TestWorld tw;
  tw.Touch(10, 10);
  tw.Frames(2);
  tw.Release();
  tw.Touch(300, 400);  // the finger comes down again before the next frame
  tw.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "first the old touch ends where it was";
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 10));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  tw.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "then the new one begins";
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 400));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  tw.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}
