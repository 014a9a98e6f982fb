#pragma once
// Pointer routing for the screen widgets. Every world with an enabled canvas runs
// it at the start of each frame, after input and before the updates:
// - touch 0 begins: the topmost widget under it that takes input (a graphic with
//   raycastTarget whose groups block raycasts; later siblings above earlier ones,
//   canvases by sortingOrder) is hit; the nearest object from it upwards with a
//   pointer-down handler gets OnPointerDown and holds the press (or, without one,
//   the nearest with a click handler does);
// - touch 0 moves: the nearest drag handler of the hit gets OnDrag;
// - touch 0 ends: the pressing object gets OnPointerUp, and OnPointerClick when the
//   pointer came up over it.
// Gameplay asks TouchBeganOnWidget() to leave alone a touch that went down on a
// widget (for as long as it lasts), or IsPointerOverWidget() where it is now.
#include <cstdint>

#include "platform/math/Math.h"

namespace rs {

class GameObject;
class Graphic;
class InputField;
class RectTransform;
class SceneGraph;

class EventSystem {
 public:
  /// True while touch 0 (of the current world) is over a widget that takes input.
  static bool IsPointerOverWidget();
  /// True when a screen point is over a widget that takes input.
  static bool IsPointerOverWidget(Vector2 screenPoint);
  /// The topmost graphic that takes input at a screen point, or nullptr.
  static Graphic* Raycast(Vector2 screenPoint);
  static Graphic* Raycast(const SceneGraph& world, Vector2 screenPoint);
  /// The object a touch going down at a screen point would press (the nearest pointer-down
  /// handler from the topmost hit upwards, else the nearest click handler), or nullptr.
  static GameObject* PressTarget(const SceneGraph& world, Vector2 screenPoint);

  /// Routes this frame's touch 0 in `world` (the frame hook does this; tests may too).
  static void Process(SceneGraph& world);
  /// Lays out the canvases of `world`, so Transforms and fields agree: every widget
  /// the first time and when the canvases change, else only the widgets told of a
  /// change since (see RectTransform.h).
  static void SyncLayout(SceneGraph& world);
  /// Queues a widget for the next layout pass of its world (the widgets call this).
  static void LayoutChanged(RectTransform& widget);
  /// How many widgets the layout passes have laid out (for tests and benchmarks).
  static uint64_t layoutVisits();
  /// The object holding touch 0's press in the current world, or nullptr.
  static GameObject* pressedObject();
  /// True while touch 0 (of the current world) is down and it began over a widget that
  /// takes input, wherever it is now and whatever became of that widget since; false
  /// for a touch that began on the open screen, and with no touch down.
  static bool TouchBeganOnWidget();

  /// The input field taking typed text in the current world, or nullptr.
  static InputField* focusedInputField();
  /// Gives typed text to `field` (nullptr: to nobody); the field that had it ends its edit.
  static void SetFocus(InputField* field);

  // Bookkeeping of the canvases, which install the frame hook of their world.
  static void CanvasEnabled(SceneGraph& world);
  static void CanvasDisabled(SceneGraph& world);
};

}  // namespace rs
