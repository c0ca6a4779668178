// The skin panel through taps on the real game scene: buying (coins taken once, the skin owned,
// worn and kept across a restart), refusing a card out of reach, switching between owned
// skins, the skin on every ball of a stage, and a purchase that holds across a kill.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "FlowStages.h"
#include "core/VaskUtil.h"
#include "device/TempFolder.h"
#include "platform/device/Clock.h"
#include "platform/device/Random.h"
#include "platform/engine/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/BallSkin.h"
#include "play/BallSpawner.h"
#include "play/BallThrower.h"
#include "progress/UserData.h"
#include "scene/Skins.h"
#include "screens/SkinShop.h"
#include "screens/UIFlowManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using flow_test::kStraightUp;
using flow_test::oneShot;

constexpr int kSmile = 4, kHalo = 1, kStripes = 2, kDots = 3;

class Skins : public ::testing::Test {
 protected:
  fs::path file() const { return dir / headless::GameHarness::kPrefsFile; }

  // What an earlier run left in the store, then the game started over it.
  void start(int32_t coins, int32_t owned = 1, int32_t inUse = 0) {
    {
      eng::PrefStore p(file());
      p.setInt("COIN", coins);
      p.setInt("SKINOWNED", owned);
      p.setInt("SKININUSE", inUse);
      p.setBool("ISFIRSTLAUNCH", false);
      p.setBool(UIFlowManager::kTutorialSeenKey, true);
    }
    restart();
  }
  void restart() {
    game.reset();  // the previous run quits, flushing its store
    headless::GameHarnessOptions o;
    o.dataDir = dir.path();
    o.startup = false;
    o.stages = {oneShot(8)};
    game = std::make_unique<headless::GameHarness>(o);
    game->skipSplash();
  }
  void openPanel() {
    ASSERT_TRUE(game->press("BtnSkin"));
    game->stepSeconds(0.3);
  }
  void tapCard(int skin) { ASSERT_TRUE(game->press("Skin" + std::to_string(skin))); }

  SkinShop& shop() { return *game->game().menu.skin.shop; }
  UserData& user() { return *game->game().services.userData; }
  bool confirmShown() { return game->game().menu.skin.confirmCard->activeInHierarchy(); }

  // Every card as the player reads it: "IN USE", "USE", or the price (with "short" when the
  // coins do not reach), joined by "|".
  std::string cards() {
    std::string out;
    for (const SkinShop::Card& c : shop().cards) {
      if (!out.empty()) out += "|";
      if (c.caption->gameObject().activeSelf()) {
        out += c.caption->text();
      } else {
        out += c.price->text();
        if (c.price->color().a < 1) out += " short";
      }
    }
    return out;
  }
  // The coins both coin texts show, checked to agree.
  std::string coinTexts() {
    const scene::MenuPanels& m = game->game().menu;
    EXPECT_EQ(m.home.coinText->text(), m.skin.coinTextAtSkin->text());
    return m.skin.coinTextAtSkin->text();
  }
  // The store as the next run would read it.
  struct Stored {
    int32_t coins, owned, inUse;
  };
  Stored stored() {
    eng::PrefStore p(file());
    return {p.getInt("COIN", -1), p.getInt("SKINOWNED", -1), p.getInt("SKININUSE", -1)};
  }

  devtest::TempFolder dir;
  std::unique_ptr<headless::GameHarness> game;
};

TEST_F(Skins, BuyingTakesThePriceOnceAndTheSkinIsOwnedWornAndKeptAcrossARestart) {
  start(1000);
  openPanel();
  EXPECT_EQ(cards(), "IN USE|300|400|500|600|700|800|900|1000");

  tapCard(kSmile);
  ASSERT_TRUE(confirmShown());
  EXPECT_EQ(shop().confirmName->text(), "SMILE");
  EXPECT_EQ(shop().confirmPrice->text(), "600");
  EXPECT_EQ(shop().confirmWallet->text(), "YOU HAVE 1000");
  EXPECT_EQ(shop().confirmFace->sprite(), shop().faces[kSmile]);
  EXPECT_EQ(stored().coins, 1000) << "the offer alone takes nothing";

  ASSERT_TRUE(game->press("BUY"));
  EXPECT_FALSE(confirmShown());
  EXPECT_EQ(user().userCoin, 400);
  EXPECT_EQ(coinTexts(), "400");
  EXPECT_EQ(cards(), "USE|300|400|500 short|IN USE|700 short|800 short|900 short|1000 short");
  // A second BUY has nothing to press; the card now only wears the skin.
  EXPECT_FALSE(game->press("BUY"));
  tapCard(kSmile);
  EXPECT_FALSE(confirmShown());
  EXPECT_EQ(user().userCoin, 400);
  Stored s = stored();
  EXPECT_EQ(s.coins, 400);
  EXPECT_EQ(s.owned, 1 | 1 << kSmile);
  EXPECT_EQ(s.inUse, kSmile);

  // The home screen's ball wears it.
  ASSERT_TRUE(game->press("BtnBack"));
  game->stepSeconds(0.3);
  const eng::Image* face = game->game().menu.home.ballFace;
  EXPECT_TRUE(face->gameObject().activeInHierarchy());
  EXPECT_EQ(face->sprite(), shop().faces[kSmile]);

  restart();
  EXPECT_EQ(coinTexts(), "400");
  EXPECT_EQ(cards(), "USE|300|400|500 short|IN USE|700 short|800 short|900 short|1000 short");
  EXPECT_EQ(game->game().menu.home.ballFace->sprite(), shop().faces[kSmile]);
}

// Every ball of the stage, waiting and in flight, wears the skin over its own colour, and
// plays as that colour: the red bulb lights and the stage clears.
TEST_F(Skins, TheSkinInUseIsWornByEveryBallWithoutChangingItsColour) {
  start(0, 1 | 1 << kSmile, kSmile);
  ASSERT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.9);
  BallSpawner& magazine = *game->game().board.ballSpawner;
  ASSERT_EQ(magazine.spawnBallList.size(), 4u);  // the red ball and three colourless
  auto wears = [&](BallThrower& b) {
    BallSkin* skin = b.gameObject().GetComponent<BallSkin>();
    return skin && skin->thisFace && skin->thisFace->enabled() && skin->thisFace->sprite() == shop().faces[kSmile];
  };
  for (BallThrower* b : magazine.spawnBallList) EXPECT_TRUE(wears(*b));
  BallThrower& first = *magazine.spawnBallList.front();
  EXPECT_EQ(first.ballColor, ColorType::red);
  EXPECT_EQ(first.thisSprite->color(), VaskUtil::ReturnColor(ColorType::red));

  const eng::Vec2 ball = game->slotBall();
  game->fingerDown(ball);
  game->step(1);
  game->fingerMove(kStraightUp);
  game->step(1);
  game->fingerUp(kStraightUp);
  game->step(3);
  ASSERT_TRUE(magazine.fireBall);
  EXPECT_TRUE(wears(*magazine.fireBall->GetComponent<BallThrower>()));
  ASSERT_TRUE(game->stepUntil([&] { return game->game().clear.root->activeInHierarchy(); }, 4));
}

// A trail skin changes the trail's dots, never their colour, and the plain ball gets the
// template's trail back.
TEST_F(Skins, ATrailSkinKeepsTheTrailInTheBallsColour) {
  constexpr int kSparkle = 8;
  start(0, 1 | 1 << kSparkle, kSparkle);
  ASSERT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.9);
  BallThrower& ball = *game->game().board.ballSpawner->spawnBallList.front();
  const BallSkinLook& look = game->game().board.ballSpawner->skinLooks[kSparkle];
  ASSERT_NE(look.trailDot, nullptr);
  EXPECT_EQ(ball.trailParticle->settings().picture, look.trailDot);
  EXPECT_FLOAT_EQ(ball.trailParticle->settings().startLifetime, look.trailLifetime);
  EXPECT_EQ(ball.trailParticle->startColor(), VaskUtil::ReturnColor(ColorType::red));

  BallSkin& skin = *ball.gameObject().GetComponent<BallSkin>();
  skin.Wear(BallSkinLook{});
  EXPECT_NE(ball.trailParticle->settings().picture, look.trailDot);
  EXPECT_FALSE(skin.thisFace->enabled());
}

TEST_F(Skins, ACardOutOfReachShakesSaysWhatIsMissingAndTakesNothing) {
  start(250);
  openPanel();
  const std::string before = cards();
  EXPECT_EQ(before, "IN USE|300 short|400 short|500 short|600 short|700 short|800 short|900 short|1000 short");
  eng::RectTransform& card = *shop().cards[kHalo].trans;
  const float restX = card.anchoredPosition().x;

  tapCard(kHalo);
  game->step(2);
  EXPECT_FALSE(confirmShown());
  EXPECT_EQ(shop().hintText->text(), "NEED 50 MORE COINS");
  EXPECT_NE(card.anchoredPosition().x, restX) << "the card shakes";
  game->stepSeconds(SkinShop::kShakeTime + 0.1);
  EXPECT_FLOAT_EQ(card.anchoredPosition().x, restX);
  EXPECT_EQ(cards(), before);
  EXPECT_EQ(coinTexts(), "250");
  EXPECT_EQ(stored().coins, 250);
  EXPECT_EQ(stored().owned, 1);
  game->stepSeconds(SkinShop::kShortfallTime);
  EXPECT_EQ(shop().hintText->text(), "10 COINS FOR EVERY NEW STAR");

  // A dearer card names its own shortfall.
  tapCard(8);
  EXPECT_EQ(shop().hintText->text(), "NEED 750 MORE COINS");
}

// Coins a clear pays reach the cards at once: a card that was out of reach can be bought
// straight from the clear screen's skin button.
TEST_F(Skins, CoinsFromAClearBringACardWithinReach) {
  start(280);
  ASSERT_TRUE(game->press("BtnPlay"));
  game->stepSeconds(0.9);
  ASSERT_FALSE(game->throwAt(kStraightUp).empty());
  game->stepSeconds(1.6);
  ASSERT_TRUE(game->press(game->game().clear.btnSkin));
  game->stepSeconds(0.5);
  EXPECT_EQ(coinTexts(), "310");
  EXPECT_EQ(cards(), "IN USE|300|400 short|500 short|600 short|700 short|800 short|900 short|1000 short");
  tapCard(kHalo);
  ASSERT_TRUE(confirmShown());
  ASSERT_TRUE(game->press("BUY"));
  EXPECT_EQ(coinTexts(), "10");
}

TEST_F(Skins, CancellingAnOfferTakesNothing) {
  start(300);
  openPanel();
  tapCard(kHalo);
  ASSERT_TRUE(confirmShown());
  ASSERT_TRUE(game->press("CANCEL"));
  EXPECT_FALSE(confirmShown());
  EXPECT_EQ(cards(), "IN USE|300|400 short|500 short|600 short|700 short|800 short|900 short|1000 short");
  EXPECT_EQ(coinTexts(), "300");
  EXPECT_EQ(stored().coins, 300);
  EXPECT_EQ(stored().owned, 1);

  // Exactly the price is enough, and leaves nothing.
  tapCard(kHalo);
  ASSERT_TRUE(game->press("BUY"));
  EXPECT_EQ(coinTexts(), "0");
  EXPECT_EQ(stored().owned, 1 | 1 << kHalo);
}

TEST_F(Skins, OwnedSkinsSwitchWithATapAndCostNothing) {
  start(40, 1 | 1 << kHalo | 1 << kDots, kDots);
  openPanel();
  EXPECT_EQ(cards(), "USE|USE|400 short|IN USE|600 short|700 short|800 short|900 short|1000 short");
  const struct {
    int tap;
    const char* cards;
  } steps[] = {
      {kHalo, "USE|IN USE|400 short|USE|600 short|700 short|800 short|900 short|1000 short"},
      {0, "IN USE|USE|400 short|USE|600 short|700 short|800 short|900 short|1000 short"},
      {0, "IN USE|USE|400 short|USE|600 short|700 short|800 short|900 short|1000 short"},
      {kStripes, "IN USE|USE|400 short|USE|600 short|700 short|800 short|900 short|1000 short"},
      {kDots, "USE|USE|400 short|IN USE|600 short|700 short|800 short|900 short|1000 short"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tap);
    tapCard(step.tap);
    EXPECT_EQ(cards(), step.cards);
    EXPECT_EQ(coinTexts(), "40");
    EXPECT_EQ(stored().coins, 40);
  }
  EXPECT_EQ(stored().inUse, kDots);
  tapCard(0);
  // The plain ball has no face, on the home screen either.
  EXPECT_FALSE(game->game().menu.home.ballFace->gameObject().activeSelf());
  restart();
  EXPECT_EQ(user().skinInUse, 0);
}

// Values no run of the game writes (an edited or damaged file): nothing is given away.
TEST_F(Skins, StoredSkinsThatMakeNoSenseFallBackToWhatIsOwned) {
  const struct {
    int32_t owned, inUse;
    int32_t ownedAfter, inUseAfter;
  } cases[] = {
      {1 << kHalo, kHalo, 1 | 1 << kHalo, kHalo},  // the plain ball is always owned
      {1, kSmile, 1, 0},                           // worn but not owned
      {1, -3, 1, 0},
      {1, 99, 1, 0},
      {1 | 1 << 9, 9, 1 | 1 << 9, 0},              // a skin the shop does not have
      {-1, 0, INT32_MAX, 0},                       // the sign bit is no skin
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.owned) + " " + std::to_string(c.inUse));
    eng::log::CaptureSink sink;
    start(0, c.owned, c.inUse);
    EXPECT_EQ(user().ownedSkins, c.ownedAfter);
    EXPECT_EQ(user().skinInUse, c.inUseAfter);
  }
}

// The three keys of a purchase reach the disk in one commit at the end of the frame of the tap:
// before it the file holds neither the lower coins nor the skin, after it both.
TEST_F(Skins, APurchaseCommitsCoinsAndSkinTogether) {
  start(700);
  openPanel();
  tapCard(kHalo);
  ASSERT_TRUE(game->game().menu.skin.btnBuy->click());  // the tap's click, before its frame ends
  EXPECT_EQ(user().userCoin, 400);
  Stored mid = stored();
  EXPECT_EQ(mid.coins, 700);
  EXPECT_EQ(mid.owned, 1);
  EXPECT_EQ(mid.inUse, 0);
  game->step(1);
  Stored after = stored();
  EXPECT_EQ(after.coins, 400);
  EXPECT_EQ(after.owned, 1 | 1 << kHalo);
  EXPECT_EQ(after.inUse, kHalo);
}

// The buyer program taps its way through purchases until it is killed at a random moment.
// Whatever moment that was, the store it leaves loads cleanly and its coins plus the prices of
// the skins it owns make up the grant: coins are never taken without the skin, nor the skin
// given without the coins.
TEST(SkinsCrash, AKilledPurchaseLeavesCoinsAndSkinsConsistent) {
  devtest::TempFolder dir;
  const fs::path file = dir / headless::GameHarness::kPrefsFile;
  const std::vector<scene::Skin> skins = scene::buildSkins();
  int32_t grant = 0;
  for (const scene::Skin& s : skins) grant += s.price;
  const uint64_t seed = static_cast<uint64_t>(eng::SystemClock().nowUtcMicros());
  SCOPED_TRACE("seed " + std::to_string(seed));
  eng::Random random(seed);

  int purchases = 0, kills = 0;
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string path = LUMEN_SKIN_BUYER, target = dir.path().string();
    char* argv[] = {path.data(), target.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);

    // Wait for its first purchase, then kill it at a random moment of the ones that follow.
    std::string out;
    auto readSome = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      char buf[1024];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n > 0) out.append(buf, static_cast<size_t>(n));
      return n > 0;
    };
    while (out.find("bought") == std::string::npos && readSome(30000)) {}
    ASSERT_NE(out.find("bought"), std::string::npos) << out;
    ::usleep(static_cast<useconds_t>(random.range(0, 30000)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the buyer stopped on its own: " << out;
    while (readSome(0)) {}
    ::close(fds[0]);
    ++kills;
    for (size_t at = out.find("bought"); at != std::string::npos; at = out.find("bought", at + 1)) ++purchases;

    eng::log::CaptureSink sink;
    eng::PrefStore store(file);
    ASSERT_TRUE(sink.lines().empty()) << sink.lines().front().text;
    const int32_t owned = store.getInt("SKINOWNED", 1);
    int32_t spent = 0;
    for (size_t i = 0; i < skins.size(); ++i)
      if (owned >> i & 1) spent += skins[i].price;
    EXPECT_EQ(store.getInt("COIN", -1) + spent, grant) << "owned " << owned;
    const int32_t inUse = store.getInt("SKININUSE", 0);
    EXPECT_TRUE(inUse >= 0 && inUse < 31 && (owned >> inUse & 1)) << "wears skin " << inUse << ", owned " << owned;
  }
  EXPECT_GE(purchases, kills);
  RecordProperty("purchases", purchases);
}

}  // namespace
