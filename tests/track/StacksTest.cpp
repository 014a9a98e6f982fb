// Stacks and payment pads: the pile's order, capacity and lock, the forward line's
// lag and its losses, and a pad paid piece by piece, also with too little money.
#include "platform/scene/Time.h"
#include "player/LinearCharacterController.h"
#include "track/ForwardStack.h"
#include "track/PaymentArea.h"
#include "track/Stackable.h"
#include "track/TrackFixture.h"
#include "track/UnlockableArea.h"
#include "track/VerticalStack.h"

namespace rs::test {
namespace {

// Builds piles, forward lines and payment pads in code, drives them by calling their contact and
// removal methods directly, and lets the test world run so that flights and tweens can end. Counts
// and balances change at the call itself, while positions, colliders and a pad's arrived money
// follow later, so the checks are split around waits. A runner must exist before a pile is built
// or a contact made, since the player's transform is the pile's parent and the argument of those
// calls.
class StacksTest : public TrackFixture {
 protected:
  // A pile of capacity `max` on the player.
  VerticalStack* Pile(int max) {
    // Creates the player first, because the pile is parented to it; the runner helper also runs
    // one frame.
    Runner(0);
    GameObject* go = tw.world().CreateObject("Pile", &player->transform());
    go->transform().SetLocalPosition({0, 2, 0});
    auto* stack = go->AddComponent<VerticalStack>();
    stack->_heightPerStack = 0.4f;
    stack->_rotationOffset = {0, 90, 0};
    stack->ChangeMaxStackCount(max);
    return stack;
  }
  // The collider is on the object before Stackable is added, and the crate has no parent, so a
  // refused one can be told by its null parent.
  Stackable* Crate(float z) {
    GameObject* go = Box("Crate", {0, 0, z}, {1, 1, 1});
    return go->AddComponent<Stackable>();
  }
  // Compares whole lines, markup included; a line that merely contains the text is not counted.
  int Logged(const std::string& line) const {
    int n = 0;
    for (const auto& l : infos) n += l == line;
    return n;
  }
};

TEST_F(StacksTest, APileTakesItemsOnTopUpToItsCapacityAndGivesTheNewestFirst) {
  VerticalStack* pile = Pile(2);
  // Nobody assigned the owner: the pile took it from its parent.
  EXPECT_EQ(pile->_owner.Get(), &player->transform());
  Stackable* a = Crate(5);
  Stackable* b = Crate(6);
  Stackable* c = Crate(7);
  // The three contacts come in one frame, before any crate can have landed. Capacity must
  // therefore count items still in flight: a and b fill the 2 places and c is refused.
  for (Stackable* s : {a, b, c}) s->Interract(player->transform());
  EXPECT_EQ(pile->GetStackCount(), 2);
  EXPECT_EQ(Logged("Stack is <b><color=red>FULL</color></b>"), 1);
  EXPECT_EQ(c->transform().parent(), nullptr) << "the third stays where it is";
  // A refused crate has its collider switched off as well, but keeps the component, unlike one
  // that has landed.
  EXPECT_FALSE(c->GetComponent<Collider>()->enabled());
  tw.Seconds(0.75f);
  // The height is the item's place counted from one times 0.4, so the second item rests at 2 x 0.4
  // = 0.8 above the pile's origin.
  EXPECT_NEAR(b->transform().localPosition().y, 0.8f, 1e-4f) << "the second on top of the first";
  EXPECT_NEAR(b->transform().localEulerAngles().y, 90.0f, 0.01f);
  EXPECT_EQ(a->GetComponent<Collider>(), nullptr) << "removed once it landed";

  pile->LockStack();
  // A locked pile answers like an empty one, with null and the EMPTY line, although it still holds
  // two items.
  EXPECT_EQ(pile->TakeFromStack(), nullptr);
  EXPECT_EQ(Logged("Stack is <b><color=yellow>EMPTY</color></b>"), 1);
  pile->RemoveFromStack({0, 0, 20});
  EXPECT_EQ(pile->GetStackCount(), 2) << "a locked pile gives nothing";
  pile->UnlockStack();
  // Taking b drops the count to one, so the removal that follows must act on a and leave the pile
  // empty.
  EXPECT_EQ(pile->TakeFromStack(), &b->transform());
  pile->RemoveFromStack({0, 0, 20});
  // Time for a's flight to the given point; it has also been detached from the player by then.
  tw.Seconds(0.5f);
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_NEAR(a->transform().position().z, 20.0f, 1e-4f);
  EXPECT_EQ(pile->GetStackCount(), 0);
  EXPECT_EQ(pile->TakeFromStack(), nullptr);
}

// Lowering the capacity throws nothing out: three items stay in a pile of two. The refusal must
// hold for a count above the limit too, since a test for equality alone would let the fourth crate
// in (3 is not 2).
TEST_F(StacksTest, APileWhoseCapacityWasLoweredRefusesNewItems) {
  VerticalStack* pile = Pile(5);
  for (int i = 0; i < 3; ++i) Crate(5.0f + i)->Interract(player->transform());
  pile->ChangeMaxStackCount(2);
  Crate(9)->Interract(player->transform());
  EXPECT_EQ(pile->GetStackCount(), 3);
  EXPECT_EQ(Logged("Stack is <b><color=red>FULL</color></b>"), 1);
}

class ForwardStackTest : public TrackFixture {
 protected:
  // The line is spawned last, when the controller and its player object are there to be found, and
  // the closing frame lets it read them.
  void SetUp() override {
    TrackFixture::SetUp();
    GameObject* r = tw.world().CreateObject("Runner");
    runnerController = r->AddComponent<LinearCharacterController>();
    runnerController->maxHorizontalSpeed = 12;
    // Switched off so that the tests place the carrier by hand; a test that watches the run being
    // stopped switches it on again.
    runnerController->SetEnabled(false);
    carrier = tw.world().CreateObject("Player", &r->transform());
    runnerController->player = carrier;
    line = tw.Spawn<ForwardStack>("Line");
    tw.Frames(1);
  }
  Transform* Part(Vector3 at) {
    GameObject* go = tw.world().CreateObject("Part");
    go->transform().SetPosition(at);
    return &go->transform();
  }
  LinearCharacterController* runnerController = nullptr;
  GameObject* carrier = nullptr;
  ForwardStack* line = nullptr;
};

TEST_F(ForwardStackTest, PartsTrailAheadOneSpacingApartAndTheFarOnesLagBehindTheSteering) {
  // Half of the controller's 12.
  EXPECT_FLOAT_EQ(line->_playerMaxHorizontalSpeed, 6.0f);
  Transform* parts[3];
  for (int i = 0; i < 3; ++i) line->AddPart(*(parts[i] = Part({0, 0, 0})));
  EXPECT_EQ(parts[0]->gameObject().tag(), "Part");
  carrier->transform().SetPosition({3, 0, 10});
  // One frame only, so the x values show a single follow step and not the settled positions.
  tw.Frames(1);
  const float dt = Time::deltaTime();
  // The nearest follows at r = 1, the farthest at r = 6 / 8.
  const float rFar = 6.0f / 8.0f;
  // The step is dt x 6 x r cubed x the 3 units of distance. With r = 0.75 the cube is about 0.42,
  // so the farthest part covers less than half of what the nearest does. Height and forward
  // position are not smoothed and fit at once.
  EXPECT_NEAR(parts[0]->position().x, dt * 6.0f * 3.0f, 1e-4f);
  EXPECT_NEAR(parts[2]->position().x, dt * 6.0f * rFar * rFar * rFar * 3.0f, 1e-4f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(parts[i]->position().z, 10.0f + i) << i;
    EXPECT_FLOAT_EQ(parts[i]->position().y, 1.0f) << i;
  }
  // The parts spin backwards at 200 degrees a second, and the angle is read back in the range 0 to
  // 360: after 0.1 s, -20 reads as 340.
  EXPECT_NEAR(parts[1]->eulerAngles().z, 360.0f - std::fmod(200.0f * Time::time(), 360.0f), 0.01f);
}

TEST_F(ForwardStackTest, KnockingOffFromAPartTakesTheRestAndAnEmptyLineStopsTheRun) {
  runnerController->SetEnabled(true);
  Transform* a = Part({0, 0, 0});
  Transform* b = Part({0, 0, 1});
  Transform* stranger = Part({0, 0, 2});
  line->AddPart(*a);
  line->AddPart(*b);
  // Read after the parts were added, so that only the removals are measured.
  const int before = haptics.impacts();
  line->RemoveRest(*stranger);  // not in the line: nothing happens
  EXPECT_EQ(line->CollectedStackParts.size(), 2u);
  EXPECT_EQ(haptics.impacts(), before);
  // b is the last part, so it goes alone; a remains and the run continues.
  line->RemoveRest(*b);
  EXPECT_EQ(line->CollectedStackParts.size(), 1u);
  EXPECT_TRUE(runnerController->enabled());
  tw.Seconds(0.9f);
  EXPECT_EQ(b->gameObject().tag(), "Collectable Part") << "it can be collected again where it landed";
  EXPECT_GE(b->position().z, 20.0f);
  line->RemoveRest(*a);
  EXPECT_TRUE(line->CollectedStackParts.empty());
  EXPECT_FALSE(runnerController->enabled());
}

class PaymentTest : public TrackFixture {
 protected:
  // Pad and field share the zone as parent, and that is how the pad finds its field. Price, text
  // and field are in place before the frame in which the pad starts. A further call makes a new
  // zone and points field and door at it.
  PaymentArea* Pad(int price) {
    GameObject* zone = tw.world().CreateObject("Zone");
    GameObject* go = Box("Pad", {0, 0, 5}, {3, 0.2f, 3}, 0, &zone->transform());
    auto* pad = go->AddComponent<PaymentArea>();
    pad->_price = price;
    pad->_moneyText = Text(go->transform());
    GameObject* fieldObject = tw.world().CreateObject("Field", &zone->transform());
    field = fieldObject->AddComponent<UnlockableArea>();
    door = tw.world().CreateObject("Door", &fieldObject->transform());
    field->locks = {door};
    tw.Frames(1);
    return pad;
  }
  // One contact of the player, 0.1 s after the last.
  void Step(PaymentArea& pad) {
    // The pause matters: a contact that follows at once takes nothing.
    pad.Interract(player->transform());
    tw.Seconds(0.1f);
  }
  UnlockableArea* field = nullptr;
  GameObject* door = nullptr;
};

TEST_F(PaymentTest, APadTakesATwentiethOfItsPriceAContactAndUnlocksWhenAllHasArrived) {
  Runner(0);
  currency->SetCurrencyCount(1000);
  PaymentArea* pad = Pad(100);
  EXPECT_EQ(pad->_unlockableField.Get(), field);
  EXPECT_EQ(pad->_moneyText->text(), "$100");
  tw.Seconds(0.1f);
  // 100 / 20 = 5 a contact, so 19 contacts take 95 and leave the last deposit open.
  for (int i = 0; i < 19; ++i) Step(*pad);
  EXPECT_EQ(currency->currencyCount, 1000 - 95) << "5 a deposit, taken at once";
  // The balance falls at the contact, but the amount left to unlock and the fill follow when the
  // money arrives, so the flights need time to finish.
  tw.Seconds(0.7f);
  EXPECT_EQ(pad->_moneyAmountLeftToUnlock, 5);
  EXPECT_FLOAT_EQ(pad->fillAmount(), 0.95f);
  EXPECT_FALSE(field->IsActivated());
  Step(*pad);
  Step(*pad);  // nothing left to take
  EXPECT_EQ(currency->currencyCount, 900);
  // Unlocking waits for the arrival of the last deposit, not for its payment.
  tw.Seconds(0.7f);
  EXPECT_EQ(Booked(PaymentArea::kMoneySource), -100) << "the deposits go out as money transactions";
  EXPECT_TRUE(field->IsActivated());
  EXPECT_FALSE(door->activeSelf());
  EXPECT_EQ(pad->transform().localScale(), Vector3::zero());
  EXPECT_EQ(pad->_moneyText->text(), "$0");
}

TEST_F(PaymentTest, DepositsAreSmallForCheapPadsCappedByTheBalanceAndSpacedInTime) {
  Runner(0);
  const struct {
    const char* what;
    int price;
    int balance;
    int taken;
  } cases[] = {
      {"below a price of 20 one at a time", 10, 50, 1},
      {"too little money: what there is", 100, 3, 3},
      {"no money: nothing", 100, 0, 0},
  };
  // A new pad for each case, so neither its remaining price nor its contact timer carries over.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    currency->SetCurrencyCount(c.balance);
    PaymentArea* pad = Pad(c.price);
    tw.Seconds(0.1f);
    pad->Interract(player->transform());
    pad->Interract(player->transform());  // too soon after the first
    // A twentieth of 10 is 0 in whole numbers, so the deposit is raised to 1. For a price of 100
    // it is 5, cut to the balance of 3 or 0.
    EXPECT_EQ(currency->currencyCount, c.balance - c.taken);
    EXPECT_EQ(pad->_actualMoneyAmountLeft, c.price - c.taken);
    tw.Seconds(0.7f);
    EXPECT_EQ(pad->_moneyAmountLeftToUnlock, c.price - c.taken);
  }
}

}  // namespace
}  // namespace rs::test
