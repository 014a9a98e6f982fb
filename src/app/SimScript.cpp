/*
 * Turns script text into a list of checked commands, plays them against a HeadlessDriver, and
 * offers the widget searches, taps and JSON game summary that go with them. Parse tests word
 * counts, numbers and ranges while it fills commands_, so RunOne uses a command's fields without
 * testing those again. Run passes the list to RunOne in order and stops at the first failure; it
 * leaves commands_ as it was, so one parsed script can run again. A press goes through cheap tests
 * first, then a layout sync and a hit test at the widget's centre, then a tap. Managers are looked
 * up when a command runs, not when it is parsed.
 */
#include "app/SimScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "economy/CurrencyManager.h"
#include "economy/UIFillable.h"
#include "economy/WeaponSelectionData.h"
#include "gun/GunManager.h"
#include "levelend/Finish.h"
#include "levelend/RevivePanel.h"
#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"
#include "player/LinearCharacterController.h"
#include "player/PathFollowCharacterController.h"
#include "player/RotationalCharacterController.h"
#include "player/TopDownCharacterController.h"
#include "presentation/FloatingText.h"
#include "services/AdManager.h"
#include "ui/UIManager.h"

namespace rs {
namespace {

constexpr float kLongestWait = 24 * 3600;  // seconds; beyond this a script is surely wrong
// Both limits are inclusive. The messages in Parse spell them out as 86400 and 10000000, so a
// changed limit needs its message changed with it.
constexpr int kMostFrames = 10'000'000;

// Splits at runs of spaces and tabs, so "touch  10 20" gives three words however wide the gaps
// are. The words are views into `line`, which has to outlive them.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // After trailing blanks `i` equals `start`, so no empty word is stored. Parse relies on that
    // when it looks at w[0].front().
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The number must use up the whole word: "1.5s" stops at the 's' and is refused. `out` may already
// be written when the result is false, so it counts only after true.
bool ParseFloat(std::string_view s, float& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = FromChars(s.data(), s.data() + s.size(), out);
  // The finite test matters to the range checks in Parse: a NaN is neither below 0 nor above the
  // limit, so it would pass them both.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Refuses an empty word, trailing characters ("12x") and values too big for an int. Unlike
// ParseFloat it takes no leading '+', because std::from_chars does not.
bool ParseInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The text after the first `skip` words of a line, trimmed.
std::string_view Rest(std::string_view line, size_t skip) {
  size_t i = 0;
  for (size_t w = 0; w < skip; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // Blanks between the remaining words stay as typed, which rejoining the result of Words would
  // lose: skipping one word of "press Big  Button" leaves "Big  Button" with both spaces. Skipping
  // more words than there are gives an empty view.
  std::string_view rest = line.substr(i);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  return rest;
}

// The quotes let a failed `expect pref` show that the store holds the string "5" and not the
// integer 5.
std::string StoredText(const StoreValue& v) {
  switch (TypeOf(v)) {
    case ValueType::Int: return std::to_string(std::get<int32_t>(v));
    case ValueType::Float: return ShortestText(std::get<float>(v));
    case ValueType::String: return "\"" + std::get<std::string>(v) + "\"";
  }
  return "?";
}

// Every object called `name` at or below `go`, depth first in hierarchy order, inactive ones too.
void CollectNamed(GameObject& go, std::string_view name, std::vector<GameObject*>& out) {
  // An object goes in before its children, so a parent that shares their name is tried first.
  // Results are appended to `out` without clearing it, which lets ObjectsNamed gather several
  // roots into one list.
  if (go.name() == name) out.push_back(&go);
  for (Transform* child : go.transform().children()) CollectNamed(child->gameObject(), name, out);
}

// A flat widget is drawn from its width and height: a zero there, on it or above, hides it.
bool ScaledToNothing(const Transform& t) {
  // The test is for exactly 0: a tiny or negative scale still counts as drawn, and z is ignored.
  // One zero anywhere up the chain is enough, since scales multiply down the hierarchy.
  for (const Transform* at = &t; at; at = at->parent())
    if (at->localScale().x == 0 || at->localScale().y == 0) return true;
  return false;
}

std::string PixelText(Vector2 p) {
  // Rounded to whole pixels for messages: (269.6, 480.2) reads "(270, 480)".
  return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

// Why `go` is not shown (empty when it is).
std::string WhyHidden(const GameObject& go) {
  if (!go.activeInHierarchy()) return "inactive";
  // Written as "not above 0" so that a NaN alpha counts as hidden too.
  if (!(CanvasGroup::Resolve(go).alpha > 0)) return "its group alpha is 0";
  if (ScaledToNothing(go.transform())) return "scaled to 0";
  return {};
}

// Why a tap on `go` could not press it, from what needs no layout (null when it may).
const char* WhyNotPressableBeforeLayout(const GameObject& go) {
  // The first test that fails gives the reason, so the order decides what the user reads. The
  // result points to a string literal and needs no freeing.
  if (!go.activeInHierarchy()) return "inactive";
  const Selectable* control = go.GetComponent<Selectable>();
  if (!control) return "no selectable";
  const CanvasGroup::State groups = CanvasGroup::Resolve(go);
  // The separate flags are tested before IsInteractable so that the message can name the exact
  // cause; the general test further down catches whatever they leave.
  if (!control->interactable) return "not interactable (its own flag is off)";
  if (!control->enabled()) return "not interactable (the control is disabled)";
  if (!groups.interactable) return "not interactable (a group above is not interactable)";
  if (!groups.blocksRaycasts) return "not interactable (a group above does not block raycasts)";
  if (!control->IsInteractable()) return "not interactable";
  const RectTransform* rect = go.GetComponent<RectTransform>();
  // WhyNotPressable uses the RectTransform without a null test of its own, so this check has to
  // stay ahead of it.
  if (!rect || !rect->canvas()) return "off screen (not on a canvas)";
  if (ScaledToNothing(go.transform())) return "scaled to 0";
  return nullptr;
}

// Why a tap on `go` would not press it (empty when it would), and where its centre is
// on screen. A tap goes where the pointer routing sends it, so whatever lies over the
// centre and takes the pointer is in the way.
std::string WhyNotPressable(GameObject& go, Vector2& centre) {
  // `centre` is not written when one of these early tests fails, so callers use it only after an
  // empty reason.
  if (const char* why = WhyNotPressableBeforeLayout(go)) return why;
  RectTransform* rect = go.GetComponent<RectTransform>();
  // Brings the layout up to date before the centre is read; otherwise a widget moved or resized
  // since the last layout could be tapped at its old place.
  EventSystem::SyncLayout(go.world());
  centre = rect->LocalToScreen(rect->rect().center());
  const InputState& input = InputState::Of(go.world());
  // The right and top edges are outside: with a width of 540, x may be 0 up to just under 540.
  // Negating the whole test also turns away a NaN centre.
  if (!(centre.x >= 0 && centre.y >= 0 && centre.x < float(input.screenWidth()) &&
        centre.y < float(input.screenHeight())))
    return "off screen (its centre is at " + PixelText(centre) + ")";
  const GameObject* target = EventSystem::PressTarget(go.world(), centre);
  // The routing must name this very object. Another object with the same name does not count, even
  // when it lies at the same point.
  if (target == &go) return {};
  const Graphic* hit = EventSystem::Raycast(go.world(), centre);
  if (!hit) return "nothing takes the pointer at its centre " + PixelText(centre);
  // Something drawn over it, or a control of its own inside it, takes the tap.
  const GameObject* over = hit->transform().IsChildOf(go.transform()) && target ? target : &hit->gameObject();
  // For a hit inside `go`, the name given is that of the control which would take the press, not
  // of its label or image. In the other cases it is the graphic that was hit, which need not be a
  // control.
  return "covered by '" + over->name() + "' at its centre " + PixelText(centre);
}

// The first object named `name` that a tap would press now, and its centre on screen;
// null when there is none.
GameObject* FirstPressable(World& world, const std::string& name, Vector2& centre) {
  // Stops at the first match, so later objects are not tested. When the result is null, `centre`
  // may hold the position of an object that was turned down.
  for (GameObject* go : SimScript::ObjectsNamed(world, name))
    if (WhyNotPressable(*go, centre).empty()) return go;
  return nullptr;
}

// Down at `centre`, up a frame later: the pointer routing clicks what is there.
void Tap(HeadlessDriver& driver, Vector2 centre) {
  // The frame between down and up lets the game take in the touch before it lifts. There is no
  // test for a touch already held: Press and PressIfPressable make it before they come here.
  driver.Touch(centre);
  driver.RunFrames(1);
  driver.Release();
  driver.RunFrames(1);
}

// The reasons of several objects of one name, each told once in the order met, with
// how many objects it holds for when more than one ("no selectable (2 objects)").
std::string Joined(const std::vector<std::string>& reasons) {
  // Example: "inactive", "no selectable", "inactive" becomes "inactive (2 objects); no
  // selectable".
  std::string out;
  for (size_t i = 0; i < reasons.size(); ++i) {
    // Skips a reason that already stood earlier in the list. The count below can therefore start
    // at `i` and still find all of its repeats.
    if (std::find(reasons.begin(), reasons.begin() + i, reasons[i]) != reasons.begin() + i) continue;
    const auto n = std::count(reasons.begin() + i, reasons.end(), reasons[i]);
    out += (out.empty() ? "" : "; ") + reasons[i] + (n > 1 ? " (" + std::to_string(n) + " objects)" : "");
  }
  return out;
}

}  // namespace

// Drops the commands of an earlier parse first and clears the list again on a bad line, so a
// failed parse leaves nothing to run. `error` is not touched on success.
bool SimScript::Parse(std::string_view text, std::string& error) {
  commands_.clear();
  int lineNo = 0;
  while (!text.empty()) {
    ++lineNo;
    // Without a newline `nl` is npos: substr then takes all the remaining text, and the next step
    // empties `text`, which ends the loop.
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    // Accepts files with Windows line ends; a '\r' left in place would become part of the last
    // word or name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> w = Words(line);
    // Skipped lines have already been counted, so reported numbers match the file. An indented '#'
    // starts a comment too, but one after a command is an ordinary word: "wait 1 # pause" fails
    // the word count.
    if (w.empty() || w[0].front() == '#') continue;

    Command c;
    c.line = lineNo;
    c.text = std::string(Rest(line, 0));
    // The result is false in each case, which lets `number` and `count` end in `|| fail(...)` and
    // lets a branch return it directly.
    auto fail = [&](const std::string& why) {
      error = std::to_string(lineNo) + ": " + why + " (in \"" + std::string(line) + "\")";
      commands_.clear();
      return false;
    };
    // Reads w[i] without a bounds test, so `count` has to come before it in the same condition;
    // the short circuit then keeps a short line from reaching it.
    auto number = [&](size_t i, float& out, const char* what) {
      return ParseFloat(w[i], out) || fail(std::string(what) + " must be a number, got '" + std::string(w[i]) + "'");
    };
    auto count = [&](size_t n, const char* usage) { return w.size() == n || fail(std::string("usage: ") + usage); };
    const std::string_view verb = w[0];
    if (verb == "wait") {
      if (!count(2, "wait SECONDS") || !number(1, c.a, "SECONDS")) return false;
      if (c.a < 0 || c.a > kLongestWait) return fail("SECONDS must be from 0 to 86400");
      c.verb = Verb::Wait;
    } else if (verb == "frames") {
      if (!count(2, "frames N")) return false;
      if (!ParseInt(w[1], c.frames) || c.frames < 0 || c.frames > kMostFrames)
        return fail("N must be a whole number from 0 to 10000000");
      c.verb = Verb::Frames;
    } else if (verb == "touch") {
      if (!count(3, "touch X Y") || !number(1, c.a, "X") || !number(2, c.b, "Y")) return false;
      c.verb = Verb::Touch;
    } else if (verb == "drag") {
      if (!count(4, "drag X Y SECONDS") || !number(1, c.a, "X") || !number(2, c.b, "Y") ||
          !number(3, c.c, "SECONDS"))
        return false;
      if (c.c < 0 || c.c > kLongestWait) return fail("SECONDS must be from 0 to 86400");
      c.verb = Verb::Drag;
    } else if (verb == "release") {
      if (!count(1, "release")) return false;
      c.verb = Verb::Release;
    } else if (verb == "press") {
      // Tests for a minimum and not an exact count, because the name is the rest of the line and
      // may hold several words.
      if (w.size() < 2) return fail("usage: press NAME");
      c.verb = Verb::Press;
      c.key = std::string(Rest(line, 1));
    } else if (verb == "call") {
      if (w.size() < 2) return fail("usage: call start|success DELAY|fail DELAY|next DELAY|retry|gun I|rewarded|revive|skip");
      const std::string_view what = w[1];
      if (what == "start" || what == "retry") {
        if (!count(2, what == "start" ? "call start" : "call retry")) return false;
        c.verb = what == "start" ? Verb::Start : Verb::Retry;
      } else if (what == "rewarded") {
        if (!count(2, "call rewarded")) return false;
        c.verb = Verb::Rewarded;
      } else if (what == "revive" || what == "skip") {
        if (!count(2, what == "revive" ? "call revive" : "call skip")) return false;
        c.verb = what == "revive" ? Verb::Revive : Verb::Skip;
      } else if (what == "success" || what == "fail" || what == "next") {
        if (!count(3, "call success|fail|next DELAY") || !number(2, c.a, "DELAY")) return false;
        if (c.a < 0 || c.a > kLongestWait) return fail("DELAY must be from 0 to 86400");
        c.verb = what == "success" ? Verb::Success : what == "fail" ? Verb::Fail : Verb::Next;
      } else if (what == "gun") {
        if (!count(3, "call gun I")) return false;
        // The tier travels in `frames`, the command's one integer field, and RunOne hands it to
        // MoveToTier. Tiers start at 0, hence the >= against the count.
        if (!ParseInt(w[2], c.frames) || c.frames < 0 || c.frames >= GunManager::kAllWeaponsCount)
          return fail("I must be a weapon tier from 0 to " + std::to_string(GunManager::kAllWeaponsCount - 1));
        c.verb = Verb::Gun;
      } else {
        return fail("unknown call '" + std::string(what) + "' (start, success, fail, next, retry, gun, rewarded, revive, skip)");
      }
    } else if (verb == "say") {
      if (w.size() < 2) return fail("usage: say TEXT");
      c.verb = Verb::Say;
      c.value = std::string(Rest(line, 1));
    } else if (verb == "expect") {
      if (w.size() >= 2 && w[1] == "state") {
        if (!count(3, "expect state NAME")) return false;
        // `s` serves only to check the spelling. The name itself is kept and later compared with
        // GameStateName's text, so the two functions must spell the states alike.
        GameState s;
        if (!GameStateFromName(w[2], s))
          return fail("unknown state '" + std::string(w[2]) + "' (Standby, Playing, LevelEnd, Success, Fail)");
        c.verb = Verb::ExpectState;
        c.key = std::string(w[2]);
      } else if (w.size() >= 2 && w[1] == "pref") {
        if (w.size() < 4) return fail("usage: expect pref KEY VALUE");
        c.verb = Verb::ExpectPref;
        // The key is a single word and the value is all that follows: "expect pref Name two words"
        // looks up Name and wants "two words". A key with a space in it cannot be written this
        // way.
        c.key = std::string(w[2]);
        c.value = std::string(Rest(line, 3));
      } else if (w.size() >= 2 && (w[1] == "visible" || w[1] == "hidden")) {
        const bool visible = w[1] == "visible";
        if (w.size() < 3) return fail(visible ? "usage: expect visible NAME" : "usage: expect hidden NAME");
        c.verb = visible ? Verb::ExpectVisible : Verb::ExpectHidden;
        c.key = std::string(Rest(line, 2));
      } else {
        return fail("usage: expect state NAME | expect pref KEY VALUE | expect visible NAME | expect hidden NAME");
      }
    } else {
      return fail("unknown command '" + std::string(verb) + "'");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// A failure leaves the effects of the earlier commands in place. The error carries the line number
// but no file name, since the object does not keep one; the caller can put it in front.
bool SimScript::Run(HeadlessDriver& driver, std::string& error,
                    const std::function<void(std::string_view)>& onDirect) const {
  for (const Command& c : commands_) {
    // Must start empty for each command: several cases in RunOne return why.empty() as their
    // result, so a leftover reason would fail a good command.
    std::string why;
    if (!RunOne(c, driver, why)) {
      error = std::to_string(c.line) + ": " + why;
      return false;
    }
    // A command that failed is not reported, and neither are waits, touches, presses and expects.
    if (onDirect && Direct(c.verb)) onDirect(c.text);
  }
  return true;
}

// A new verb falls into the default and goes unreported to onDirect, so one that acts on the game
// directly has to be added to this list.
bool SimScript::Direct(Verb verb) {
  switch (verb) {
    case Verb::Start: case Verb::Success: case Verb::Fail: case Verb::Next: case Verb::Retry: case Verb::Gun:
    case Verb::Rewarded: case Verb::Revive: case Verb::Skip: case Verb::Say:
      return true;
    default:
      return false;
  }
}

SimScript::FileResult SimScript::ParseFile(const std::string& file, std::string& error) {
  std::string text;
  // When the file cannot be read Parse is not reached, so the commands of an earlier parse stay in
  // the list.
  if (!ReadTextFile(file, text)) {
    error = "cannot read the script '" + file + "'";
    return FileResult::CannotRead;
  }
  if (Parse(text, error)) return FileResult::Ok;
  error = file + ":" + error;
  return FileResult::BadLine;
}

bool SimScript::RunOne(const Command& c, HeadlessDriver& driver, std::string& why) const {
  // These two lookups fill `why` when they find nothing. That is how the short cases below can
  // skip the call on null and still report failure.
  auto game = [&]() -> GameManager* {
    GameManager* gm = GameManager::Instance();
    if (!gm) why = "the scene has no GameManager";
    return gm;
  };
  auto scenes = [&]() -> SceneController* {
    SceneController* sc = SceneController::Instance();
    if (!sc) why = "the scene has no SceneController";
    return sc;
  };
  switch (c.verb) {
    case Verb::Wait: driver.RunSeconds(c.a); return true;
    case Verb::Frames: driver.RunFrames(c.frames); return true;
    case Verb::Touch: driver.Touch({c.a, c.b}); return true;
    case Verb::Drag: driver.Drag({c.a, c.b}, c.c); return true;
    case Verb::Release: driver.Release(); return true;
    case Verb::Press: return Press(driver, c.key, why);
    case Verb::ExpectVisible:
    case Verb::ExpectHidden: {
      // One object of the name shown is enough.
      bool shown = false;
      // Gathers a reason for each hidden object until a shown one turns up; the reasons are used
      // only when none was shown.
      std::vector<std::string> reasons;
      for (const GameObject* go : ObjectsNamed(driver.world(), c.key)) {
        std::string reason = WhyHidden(*go);
        if (reason.empty()) {
          shown = true;
          break;
        }
        reasons.push_back(std::move(reason));
      }
      // Passes when what was found agrees with what was asked. With no object of the name `shown`
      // stays false, so `expect hidden` passes and `expect visible` fails.
      if (shown == (c.verb == Verb::ExpectVisible)) return true;
      if (shown) why = "expected '" + c.key + "' hidden, it is shown";
      else if (reasons.empty()) why = "expected '" + c.key + "' visible: there is no object of that name";
      else why = "expected '" + c.key + "' visible: " + Joined(reasons);
      return false;
    }
    case Verb::Start:
      if (GameManager* gm = game()) gm->StartLevel();
      return why.empty();
    case Verb::Gun: {
      GunManager* guns = GunManager::Instance();
      // A manager without a current gun fails the command just as a missing manager does, before
      // MoveToTier is called.
      if (!guns || !guns->currentGun) {
        why = "the scene has no gun manager with a gun";
        Log::Error("call gun: " + why);
        return false;
      }
      guns->MoveToTier(c.frames);
      return true;
    }
    case Verb::Say: {
      FloatingText* texts = FloatingText::Instance();
      if (!texts) {
        why = "the scene has no FloatingText";
        Log::Error("say: " + why);
        return false;
      }
      texts->LaunchScreenPos(c.value, Color::white(), Vector3::zero());
      return true;
    }
    case Verb::Success:
      if (GameManager* gm = game()) gm->SuccessLevel(c.a);
      return why.empty();
    case Verb::Fail:
      if (GameManager* gm = game()) gm->CheckLevelFailed(c.a);
      return why.empty();
    case Verb::Next:
      if (SceneController* sc = scenes()) sc->NextScene(c.a);
      return why.empty();
    case Verb::Retry:
      if (SceneController* sc = scenes()) sc->RetryScene();
      return why.empty();
    case Verb::Rewarded:
      // No video available (or ads off) is an outcome, not a failure of the script.
      if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowRewarded();
        return true;
      }
      why = "there is no AdManager";
      Log::Error("call rewarded: " + why);
      return false;
    case Verb::Revive:
    case Verb::Skip: {
      RevivePanel* panel = RevivePanel::Instance();
      // Both commands need a running countdown, so a script has to wait until the panel has
      // started it. A panel that merely exists gets its own message.
      if (!panel || !panel->counting()) {
        why = panel ? "the revive countdown is not running" : "the scene has no RevivePanel";
        Log::Error(std::string(c.verb == Verb::Revive ? "call revive: " : "call skip: ") + why);
        return false;
      }
      if (c.verb == Verb::Revive) panel->OpenRewardedVideoRevive();
      else panel->Skip();
      return true;
    }
    case Verb::ExpectState: {
      GameManager* gm = game();
      if (!gm) return false;
      const std::string_view now = GameStateName(gm->gameState);
      if (now == c.key) return true;
      why = "expected the state " + c.key + ", it is " + std::string(now);
      return false;
    }
    case Verb::ExpectPref: {
      // The type found in the store, not the look of the text in the script, decides how the two
      // are compared.
      std::optional<StoreValue> v = Prefs::Store().GetEntry(c.key);
      if (!v) {
        why = "expected " + c.key + " = " + c.value + ", the key is not stored";
        return false;
      }
      bool same = false;
      switch (TypeOf(*v)) {
        case ValueType::Int: {
          int want = 0;
          // The text must be a whole integer: against a stored 5, "5" passes and "5.0" does not.
          same = ParseInt(c.value, want) && want == std::get<int32_t>(*v);
          break;
        }
        case ValueType::Float: {
          float want = 0;
          const float have = std::get<float>(*v);
          // The tolerance is 0.0001 for wanted values up to 1 in size and grows with them beyond
          // that: for 200 it is 200 * 0.0001 = 0.02.
          same = ParseFloat(c.value, want) && std::fabs(have - want) <= 1e-4f * std::fmax(1.0f, std::fabs(want));
          break;
        }
        // Compared exactly, case and inner spaces included. The script gives the text without
        // quotes, although the failure message shows the stored string in them.
        case ValueType::String: same = std::get<std::string>(*v) == c.value; break;
      }
      if (same) return true;
      why = "expected " + c.key + " = " + c.value + ", the store holds " + StoredText(*v);
      return false;
    }
  }
  return true;
}

// The pointers are borrowed from the scene. Frames that run afterwards may destroy or rename
// objects, so look the name up again after running any.
std::vector<GameObject*> SimScript::ObjectsNamed(const SceneGraph& scene, std::string_view name) {
  std::vector<GameObject*> out;
  for (GameObject* root : scene.roots()) CollectNamed(*root, name, out);
  return out;
}

bool SimScript::MayBePressable(const GameObject& go) { return WhyNotPressableBeforeLayout(go) == nullptr; }

bool SimScript::Pressable(World& world, const std::string& name) {
  Vector2 centre;
  // The centre is found along the way and dropped. This takes only a World, so it does not ask
  // whether a touch is held.
  return FirstPressable(world, name, centre) != nullptr;
}

bool SimScript::PressIfPressable(HeadlessDriver& driver, const std::string& name) {
  if (driver.touching()) return false;
  World& world = driver.world();
  Vector2 centre;
  // Looks before settling, so that a name with nothing to press costs no frames. Press works the
  // other way round: it settles first and then looks.
  if (!FirstPressable(world, name, centre)) return false;
  // Frames that play out a lift just before may change the screen: then it is looked at again.
  const uint64_t frame = world.clock().frameCount;
  driver.SettleInput();
  // An unchanged frame count means the centre found above still holds. Otherwise the second look
  // also refreshes `centre`, which the tap needs if the widget moved; when it finds nothing, the
  // result is false although frames have run.
  if (world.clock().frameCount != frame && !FirstPressable(world, name, centre)) return false;
  Tap(driver, centre);
  return true;
}

bool SimScript::Press(HeadlessDriver& driver, const std::string& name, std::string& why) {
  // The script's own held touch is not lifted behind its back.
  if (driver.touching()) {
    why = "touch 0 is down (a touch without a release); release it before a press";
    return false;
  }
  // A lift just before (a release, a touch that ended) is played out first, so the
  // press is a touch of its own.
  driver.SettleInput();
  // Searched after the input has settled, because the frames that takes can add, remove or hide
  // objects.
  const std::vector<GameObject*> named = ObjectsNamed(driver.world(), name);
  std::vector<std::string> reasons;
  for (GameObject* go : named) {
    Vector2 centre;
    std::string reason = WhyNotPressable(*go, centre);
    if (!reason.empty()) {
      reasons.push_back(std::move(reason));
      continue;
    }
    // Returns straight after the first tap: its frames may have changed the scene, so the rest of
    // `named` is not looked at again.
    Tap(driver, centre);
    return true;
  }
  why = "no active, interactable widget named '" + name + "'";
  if (!reasons.empty()) why += ": " + Joined(reasons);
  return false;
}

// Sets the same keys on each call, with null for what the scene lacks, so a reader can count on a
// key being there. It reads the game and changes nothing in it.
Json SimScript::GameSummary() {
  Json out = Json::object();
  GameManager* gm = GameManager::Instance();
  out["state"] = gm ? Json(std::string(GameStateName(gm->gameState))) : Json(nullptr);
  out["levelNo"] = SceneController::AssetLevel();
  out["levelNoText"] = SceneController::AnalyticsLevel();
  out["levelDisplayNo"] = SceneController::LevelDisplayNo();
  LevelManager* lm = LevelManager::Instance();
  // An empty path is given as null too, so a reader need not tell "no manager" from "no level
  // asset".
  out["levelAsset"] = lm && !lm->levelAssetPath.empty() ? Json(lm->levelAssetPath) : Json(nullptr);
  // The scene's character: the runner, else whichever other controller the scene uses.
  Transform* controller = nullptr;
  // Kept apart from `controller` because the rotational and top-down branches set only the
  // transform: with those, "playerPosition" has a value while "carrierX" is null.
  const ICharacterController* cc = nullptr;
  if (auto* runner = LinearCharacterController::Instance()) {
    controller = &runner->transform();
    cc = runner;
  } else if (auto* follower = PathFollowCharacterController::Instance()) {
    controller = &follower->transform();
    cc = follower;
  } else if (auto* turner = RotationalCharacterController::Instance()) {
    controller = &turner->transform();
  } else if (World::HasCurrent()) {
    // Found by searching the world, which is why HasCurrent is asked first. It comes last, so a
    // controller with an Instance wins.
    if (auto* topDown = World::Current().FindObjectOfType<TopDownCharacterController>())
      controller = &topDown->transform();
  }
  // Millimetres: enough to see a move, and the same text on every machine.
  auto rounded = [](float v) { return std::round(double(v) * 1e3) / 1e3; };
  if (controller) {
    const Vector3 p = controller->position();
    out["playerPosition"] = Json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
  } else {
    out["playerPosition"] = nullptr;
  }
  out["carrierX"] = cc ? Json(rounded(cc->GetXPos())) : Json(nullptr);
  const GunManager* guns = GunManager::Instance();
  const Gun* gun = guns ? guns->currentGun.Get() : nullptr;
  out["gun"] = gun ? Json{{"index", guns->currentGunIndex}, {"name", gun->gunName}, {"stickmen", gun->count()}}
                   : Json(nullptr);
  const CurrencyManager* currency = CurrencyManager::Instance();
  out["levelMoney"] = currency ? Json(currency->temporaryCollectedCount) : Json(nullptr);
  // The store is asked for only once one is set; without one the balance is null, while a set
  // store that lacks the key gives 0.
  out["balance"] = Prefs::StoreSet() ? Json(Prefs::GetInt(CurrencyManager::kCurrencyKey, 0)) : Json(nullptr);
  // The money multiplier reached: known once the finish is crossed or the level is over.
  const Finish* finish = Finish::Instance.Get();
  // LevelEnd is not counted here: in that state the multiplier shows only if the finish has been
  // crossed.
  const bool ended = gm && (gm->gameState == GameState::Success || gm->gameState == GameState::Fail);
  // Four decimals hide the float's tail: 1.2f widens to about 1.20000005 and is written as 1.2.
  out["multiplier"] = currency && ((finish && finish->crossed) || ended)
                          ? Json(std::round(double(currency->multiplierAmount) * 1e4) / 1e4)
                          : Json(nullptr);
  const UIManager* ui = UIManager::Instance();
  out["successPanelSection"] = ui && ui->successPanelOpened() ? Json(ui->currentSectionNo) : Json(nullptr);
  const UIFillable* bar = UIFillable::Instance();
  // HasWeapon vets the index before NeededFillCount is called with it below; when `barShown` is
  // false that call is not made.
  const bool barShown = bar && !bar->skipUIFillable && bar->HasWeapon(bar->currentFillableDataIndex);
  out["unlockBar"] = barShown ? Json{{"weapon", bar->currentFillableDataIndex},
                                     {"progress", bar->progressionCount},
                                     {"needed", bar->NeededFillCount(bar->currentFillableDataIndex)}}
                              : Json(nullptr);
  // The stored weapon selection as the object it holds; null before it is written (or
  // when the text is not JSON).
  const std::string selection = Prefs::StoreSet() ? Prefs::GetString(WeaponSelectionData::kKey) : std::string();
  // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
  // is not an object and so ends as null. Valid JSON of another kind, such as a bare number, ends
  // as null too.
  const Json record = Json::parse(selection, nullptr, false);
  out["weaponSelection"] = record.is_object() ? record : Json(nullptr);
  return out;
}

}  // namespace rs
