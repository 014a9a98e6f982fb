#pragma once
// The headless program run from a test on a data directory of the test's own: each
// run writes its script, starts `runshot-sim` on it and keeps what it printed. Runs of
// one session share the data directory, so a later run goes on from the save the
// earlier one left.
#include <fstream>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace rs::test {

class SimSession {
 public:
  /// Runs the program with `script` (empty: none) and further `args`; standard error
  /// comes back in `err`.
  ProgramRun Run(const std::string& script, const std::string& args = "") {
    std::string cmd = std::string(RUNSHOT_SIM_EXE) + " --data-dir " + data.Path() + " " + args;
    if (!script.empty()) {
      std::ofstream(scripts.In("play.txt"), std::ios::binary) << script;
      cmd += " --script " + scripts.In("play.txt");
    }
    return RunProgram(cmd, scripts.In("stderr.txt"));
  }

  ScratchDir data, scripts;
};

}  // namespace rs::test
