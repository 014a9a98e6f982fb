#pragma once
// The script language of the headless program: one command a line, run against a
// HeadlessDriver. Lines are numbered from 1; empty lines and lines starting with
// '#' are skipped.
//
//   wait SECONDS          run frames covering SECONDS of real time (at least one)
//   frames N              run N frames
//   touch X Y             touch 0 goes down at screen pixel (X, Y) and stays down
//   drag X Y SECONDS      move the held touch to (X, Y) over SECONDS, running those frames
//   release               touch 0 lifts
//   press NAME            taps the first object named NAME (hierarchy order) that a tap would
//                         press: active, with a Selectable that is interactable, no group
//                         above that stops input, its centre on screen and nothing over it
//                         taking the pointer. Once no touch is down or ending, touch 0
//                         goes down at the centre, comes up a frame later, and one more
//                         frame runs (the click). Fails when touch
//                         0 is held by the script (release first) and when no object
//                         qualifies, with each one's reason
//   call start            GameManager.StartLevel (the runner stays put: a touch on the
//                         start area starts the run)
//   call success DELAY    GameManager.SuccessLevel(DELAY)
//   call fail DELAY       GameManager.CheckLevelFailed(DELAY)
//   call next DELAY       SceneController.NextScene(DELAY)
//   call retry            SceneController.RetryScene
//   call gun I            the group to weapon tier I as the gun manager moves it: spawned
//                         stickmen handed to the gun until tier I is reached and full (a
//                         lower tier sheds stickmen down to it)
//   call rewarded         AdManager.ShowRewarded: a rewarded video for no offer (how it ends: --ads)
//   call revive           the revive countdown's video button (RevivePanel.OpenRewardedVideoRevive)
//   call skip             the revive countdown's skip button (RevivePanel.Skip)
//   say TEXT              a floating text at the screen's centre, in white (FloatingText.LaunchScreenPos)
//   expect state NAME     the game state is NAME (Standby, Playing, LevelEnd, Success, Fail)
//   expect pref KEY VALUE the store holds VALUE under KEY (compared as the stored type)
//   expect visible NAME   an object named NAME is shown: active, the alpha of its groups above
//                         0 and its width and height not scaled to 0 (on it or above)
//   expect hidden NAME    no object named NAME is shown (none at all passes)
//
// Names (press, expect visible/hidden) are the rest of the line and may hold spaces.
//
// Screen pixels have their origin at the bottom-left corner, y up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace rs {

class GameObject;
class HeadlessDriver;
class SceneGraph;
class World;

class SimScript {
 public:
  /// Reads a script. False with `error` ("LINE: reason") at the first bad line.
  bool Parse(std::string_view text, std::string& error);
  /// What reading a script file came to.
  enum class FileResult { Ok, CannotRead, BadLine };
  /// Reads and parses the script in `file`; `error` is the message for the other
  /// results ("cannot read the script 'F'", "F:LINE: reason").
  FileResult ParseFile(const std::string& file, std::string& error);
  /// Runs the parsed commands in order. False with `error` ("LINE: reason") at the
  /// first command that fails (a failed expect, a call with nothing to call).
  /// `onDirect` hears each command that acted on the game itself rather than through
  /// input or frames (`call`, `say`), as its line spells it, once it has run.
  bool Run(HeadlessDriver& driver, std::string& error,
           const std::function<void(std::string_view)>& onDirect = nullptr) const;
  /// Number of commands parsed.
  size_t size() const { return commands_.size(); }

  /// The summary line's members that describe the game: "state", "levelNo",
  /// "levelNoText", "levelDisplayNo", "levelAsset", "playerPosition" (the character
  /// controller object's world position), "carrierX" (the carrier's local lateral
  /// coordinate, for the controllers that have a carrier), "gun" ({"index", "name",
  /// "stickmen"} of the current weapon tier), "levelMoney", "balance" and "multiplier"
  /// (the money multiplier, once the finish is crossed or the level is over), "successPanelSection"
  /// (the success panel's section once it opened) and "unlockBar" ({"weapon", "progress", "needed"}
  /// of the weapon-unlock bar while it has a weapon to fill); null when the scene has no
  /// such object (the counters then come
  /// from the store).
  static Json GameSummary();

  /// The `press NAME` command: taps the first object named `name` that a tap would press
  /// (see above). False with `why` when touch 0 is held or no object qualifies.
  static bool Press(HeadlessDriver& driver, const std::string& name, std::string& why);
  /// Whether `press NAME` would tap something now (asks, taps nothing).
  static bool Pressable(World& world, const std::string& name);
  /// `press NAME` when it would tap something now: false, tapping nothing, when touch 0
  /// is held or no object named `name` qualifies.
  static bool PressIfPressable(HeadlessDriver& driver, const std::string& name);
  /// The first look of a press, which needs no layout: `go` is active, its Selectable
  /// interactable (no group above stops input), it lies on a canvas and is not scaled to
  /// 0. False: a tap cannot press it; true: it may (the place on screen is not asked).
  static bool MayBePressable(const GameObject& go);
  /// Every object called `name` in the scene, depth first in hierarchy order, inactive ones too.
  static std::vector<GameObject*> ObjectsNamed(const SceneGraph& scene, std::string_view name);

 private:
  enum class Verb {
    Wait, Frames, Touch, Drag, Release, Press, Start, Success, Fail, Next, Retry, Gun, Rewarded, Revive, Skip, Say,
    ExpectState, ExpectPref, ExpectVisible, ExpectHidden
  };
  struct Command {
    int line = 0;
    Verb verb = Verb::Wait;
    float a = 0, b = 0, c = 0;  // numbers, in the order the command takes them
    int frames = 0;
    std::string key, value;     // expect: the state name, the key and value, or the object's name; say: the
                                // text; press: the object's name
    std::string text;           // the line, trimmed
  };
  static bool Direct(Verb verb);
  bool RunOne(const Command& c, HeadlessDriver& driver, std::string& why) const;
  std::vector<Command> commands_;
};

}  // namespace rs
