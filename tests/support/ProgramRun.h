#pragma once
// Runs one of the game's programs from a test and keeps what it printed.
#include <string>

namespace rs::test {

struct ProgramRun {
  int status = -1;  ///< exit status; -1 when it did not exit normally
  std::string out;  ///< standard output
  std::string err;  ///< standard error, when it was captured
};

/// Runs `command` through the shell and captures its standard output. With an
/// `errFile`, standard error goes to that file and comes back in `err`; without
/// one it goes where the command sends it.
ProgramRun RunProgram(const std::string& command, const std::string& errFile = "");

/// `arg` quoted for the shell.
std::string ShellQuote(const std::string& arg);

}  // namespace rs::test
