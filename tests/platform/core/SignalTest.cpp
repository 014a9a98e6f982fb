/*
 * Checks the order in which Signal calls its listeners, what happens when the list changes during
 * a raise, and how listeners bound to a component end with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// log must be set before the first raise, since OnValue uses it unchecked.
struct Listener : Component {
  std::vector<int>* log = nullptr;
  void OnValue(int v) { log->push_back(v * 10); }
};

TEST(Signal, CallsListenersInOrderWithTheArgument) {
  Signal<int> s;
  std::vector<int> log;
  s.Add([&](int v) { log.push_back(v); });
  s.Add([&](int v) { log.push_back(v + 1); });
  s.Invoke(5);
  EXPECT_EQ(log, (std::vector<int>{5, 6}));
}

TEST(Signal, RemovalDuringARaiseIsSafe) {
  Signal<> s;
  std::vector<std::string> log;
  ListenerId second = 0, self = 0;
  // self is captured by reference because its id is known only after Add returns, which is before
  // the listener first runs.
  self = s.Add([&] {
    log.push_back("once");
    s.Remove(self);
  });
  s.Add([&] {
    log.push_back("remover");
    s.Remove(second);
    // A listener added during a raise waits for the next one. The second raise therefore logs
    // "late" once, although "remover" adds another copy while it runs.
    s.Add([&] { log.push_back("late"); });
  });
  second = s.Add([&] { log.push_back("removed"); });
  s.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"once", "remover"}));
  log.clear();
  s.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "late"}));
}

TEST(Signal, MemberListenersAreRemovedByMethodAndDropWithTheirObject) {
  rs::test::TestWorld tw;
  std::vector<int> log;
  auto* a = tw.Spawn<Listener>("a");
  auto* b = tw.Spawn<Listener>("b");
  a->log = b->log = &log;
  Signal<int> s;
  s.Add(a, &Listener::OnValue);
  s.Add(b, &Listener::OnValue);
  // Object and method together pick the listener, so b stays registered with the same method.
  s.Remove(a, &Listener::OnValue);
  s.Invoke(1);
  EXPECT_EQ(log, (std::vector<int>{10}));
  // Once b is destroyed, the next raise must skip its listener and drop it, which leaves the count
  // at 0.
  tw.world().DestroyImmediate(&b->gameObject());
  s.Invoke(2);
  EXPECT_EQ(log, (std::vector<int>{10}));
  EXPECT_EQ(s.Count(), 0);
}

}  // namespace
