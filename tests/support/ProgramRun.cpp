/*
 * Runs a shell command to its end through a pipe and gathers its output and exit status.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace rs::test {

ProgramRun RunProgram(const std::string& command, const std::string& errFile) {
  ProgramRun run;
  const std::string cmd = errFile.empty() ? command : command + " 2>" + ShellQuote(errFile);
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
  // pclose waits for the command to end, so the error file is complete when it is read below.
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (!errFile.empty()) {
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return run;
}

std::string ShellQuote(const std::string& arg) {
  std::string q = "'";
  // A quote inside the argument closes the string, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace rs::test
