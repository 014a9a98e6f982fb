/*
 * Checks what a ServiceReport does when its handlers add and remove handlers during a Raise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ServiceReport.h"

namespace {

// The offer pattern: whichever handler runs first removes all three subscriptions.
TEST(ServiceReport, HandlersRemovedDuringARaiseAreNotCalled) {
  rs::ServiceReport<> report;
  std::vector<std::string> calls;
  int second = 0;
  // Captures by reference because both ids are assigned after this lambda is made.
  int first = report.Add([&] {
    calls.push_back("first");
    report.Remove(first);
    report.Remove(second);
  });
  second = report.Add([&] { calls.push_back("second"); });
  report.Add([&] {
    calls.push_back("third");
    report.Add([&] { calls.push_back("added"); });
  });
  report.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  // The third handler and the one it added, which waits for the next Raise.
  EXPECT_EQ(report.Count(), 2u);
  calls.clear();
  report.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
}

}  // namespace
