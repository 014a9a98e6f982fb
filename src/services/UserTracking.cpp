/*
 * Collects positions in memory during play and writes them to disk when the app quits. The
 * level-started signal restarts the Sample coroutine, which appends through GetPlayerXPos once per
 * interval. OnApplicationQuit then has SendPlayerXPosses write the list as text.
 */
#include "services/UserTracking.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/JsonRecord.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "player/Player.h"

namespace rs {
namespace {
// The shortest text that reads back as the same float ("1.5", "-0.25", "3").
std::string FloatText(float value) {
  std::string text = nlohmann::json(JsonRecord::Float(value)).dump();
  // A whole number is dumped as "3.0"; cutting two characters leaves "3", while "1.5" passes
  // unchanged.
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}
}  // namespace

void UserTracking::DeclareFields(FieldList<UserTracking>& f) {
  f.Add("constantDataWriteInterval", &UserTracking::constantDataWriteInterval);
}

void UserTracking::Awake() {
  // Room for 1024 samples up front: at 0.5 s apart, about 512 s of sampling before the vector has
  // to grow.
  xPosses.reserve(1024);
  if (GameManager* game = GameManager::Instance()) game->OnLevelStarted.Add(this, &UserTracking::StartGettingXPos);
}

void UserTracking::StartGettingXPos(int) {
  // Stops the earlier run first; otherwise a second level start would leave two coroutines
  // appending side by side.
  StopGettingXPos();
  sampling = StartCoroutine(Sample());
}

void UserTracking::StopGettingXPos() { StopCoroutine(sampling); }

Coroutine UserTracking::Sample() {
  for (;;) {
    GetPlayerXPos();
    // A zero or negative interval would sample without end within one frame.
    co_await Seconds(constantDataWriteInterval > 0.0f ? constantDataWriteInterval : 1.0f / 60.0f);
  }
}

void UserTracking::GetPlayerXPos() {
  Player* player = Player::Instance();
  ICharacterController* cc = player ? player->cc.Get() : nullptr;
  // Without a player or controller the sample is skipped, not stored as zero, so a line's position
  // in the file does not strictly give its time.
  if (cc) xPosses.push_back(cc->GetXPos());
}

std::string UserTracking::DumpPath() {
  const std::string& folder = Settings::Current().xpossesFolder;
  return (folder.empty() ? Paths::DataDir() : folder) + "/xposses.txt";
}

bool UserTracking::SendPlayerXPosses() {
  const std::string path = DumpPath();
  std::ofstream out(path, std::ios::trunc);
  for (float x : xPosses) out << FloatText(x) << '\n';
  out.flush();
  // One test after the flush covers a failed open as well as a failed write, because the stream
  // keeps its error state.
  if (!out) {
    Log::Error("UserTracking: cannot write " + path);
    return false;
  }
  return true;
}

void UserTracking::OnApplicationQuit() { SendPlayerXPosses(); }

RS_REGISTER_COMPONENT(UserTracking);

}  // namespace rs
