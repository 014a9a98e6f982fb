// The scripts that turn a bot run's JSON lines into the balance page: the markdown
// table (a row a level, then the totals) and the plot, on a hand-made run of twelve
// levels; bad input gives an error and no table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

using rs::test::ProgramRun;
using rs::test::ShellQuote;

// Runs the `table` and `plot` scripts as child processes and judges them by exit status, by what
// they print and, for the plot, by the header of the image they write. Both scripts read the same
// sample run from the test data; the bad-input cases write their own files into a scratch
// directory. A test is skipped when a tool it needs is not installed.
const std::string kTools = std::string(RUNSHOT_TEST_DATA_DIR) + "/../../tools/balance/";
const std::string kSample = std::string(RUNSHOT_TEST_DATA_DIR) + "/balance-sample.jsonl";

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BalanceScripts, TheTableHasARowForEachLevelAndTheTotals) {
  if (!Have("jq")) GTEST_SKIP() << "jq is not installed (scripts/install-deps --tools)";
  ProgramRun r = rs::test::RunProgram(kTools + "table " + ShellQuote(kSample));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> lines = Lines(r.out);
  // Two heading lines, twelve levels and two closing lines make 16, so level n stands at lines[n +
  // 1] and the totals at lines[15].
  ASSERT_EQ(lines.size(), 2u + 12u + 2u) << r.out;
  EXPECT_EQ(lines[0], "| level | result | top gun | stickmen at the finish | multiplier | money | balance |");
  EXPECT_EQ(lines[2], "| 1 | Success | 1 | 20 | 1.4 | 280 | 280 |");
  // A lost level still gets its row: it earns 0 and shows the balance it leaves.
  EXPECT_EQ(lines[7], "| 6 | Fail | 10 | 0 | 0 | 0 | 1276 |");
  EXPECT_EQ(lines[15], "Totals: levels 12, won 10, lost 2, finalBalance 2302, wallSeconds 28.8.");
}

TEST(BalanceScripts, ThePlotIsAPicture) {
  if (!Have("jq") || !Have("gnuplot")) GTEST_SKIP() << "jq or gnuplot is not installed (scripts/install-deps --tools)";
  rs::test::ScratchDir dir;
  const std::string png = dir.In("balance.png");
  ProgramRun r = rs::test::RunProgram(kTools + "plot " + ShellQuote(kSample) + " " + ShellQuote(png) + " 2>&1");
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(png, std::ios::binary);
  // 24 bytes reach just past the size in a PNG: an 8-byte signature, 4 bytes of chunk length, 4 of
  // chunk type, then width at 16 and height at 20.
  std::string head(24, '\0');
  in.read(head.data(), 24);
  // A short read sets the stream's fail state, so a missing file and a truncated one both stop
  // here.
  ASSERT_TRUE(in) << "no picture written";
  EXPECT_EQ(head.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    // PNG numbers are big-endian. The cast to uint8_t comes first because a signed char would
    // extend its sign over the higher bytes: 1200 is 00 00 04 B0, read as 4 * 256 + 176.
    return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
           (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
  };
  EXPECT_EQ(be32(16), 1200u);
  EXPECT_EQ(be32(20), 760u);
}

TEST(BalanceScripts, BadInputIsRefused) {
  if (!Have("jq")) GTEST_SKIP() << "jq is not installed (scripts/install-deps --tools)";
  rs::test::ScratchDir dir;
  const std::string broken = dir.In("broken.jsonl");
  const std::string totalsOnly = dir.In("totals.jsonl");
  // The first line is valid and the second is cut off, so a table printed before the whole input
  // was read would be caught below.
  std::ofstream(broken) << "{\"level\":1,\"result\":\"Success\"}\n{\"level\":2,\n";
  std::ofstream(totalsOnly) << "{\"levels\":0,\"won\":0}\n";
  struct Case {
    std::string args;
    int status;
  };
  // Status 2 stands for a missing argument (`table` without a file, `plot` without a target),
  // status 1 for input that is absent, malformed or without levels.
  for (const Case& c : {Case{"table", 2}, Case{"table " + dir.In("none.jsonl"), 1}, Case{"table " + broken, 1},
                        Case{"table " + totalsOnly, 1}, Case{"plot " + kSample, 2}, Case{"plot " + broken + " " + dir.In("b.png"), 1}}) {
    ProgramRun r = rs::test::RunProgram(kTools + c.args + " 2>/dev/null");
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out.find("| level |"), std::string::npos) << c.args << ": no table for bad input";
  }
}

}  // namespace
