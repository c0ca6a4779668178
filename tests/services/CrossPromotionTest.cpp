// Cross-promotion: turn order over the shared index, what a tap opens, the one-second wait
// for a slow clip, and the shipped tiles and clips.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/GameHarness.h"
#include "device/TempFolder.h"
#include "platform/device/LinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextureImage.h"
#include "scene/PromotionTiles.h"
#include "services/CPIcon.h"
#include "services/CrossPromotion.h"

namespace {

// Used by the PromotionContent tests. The PromoScene tests build their own entries with tagged
// clips instead.
const std::vector<scene::PromotionSetting> kGames = {{"Block Lanes", "https://store.example/block-lanes"},
                                                     {"Orbit Hop", "https://store.example/orbit-hop"}};

// Every pixel of clip `tag` holds (tag, frame, 0, 255).
eng::VideoClipPtr taggedClip(uint8_t tag) {
  auto c = std::make_shared<eng::VideoClip>();
  c->name = "clip" + std::to_string(tag);
  c->width = 2;
  c->height = 2;
  c->frameRate = 10;
  c->frameCount = 5;
  // The tag is captured by value because the clip calls this long after taggedClip has returned.
  // The frame number fits its byte, as there are five frames.
  c->paint = [tag](int frame, std::span<uint8_t> rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = tag;
      rgba[i + 1] = static_cast<uint8_t>(frame);
      rgba[i + 2] = 0;
      rgba[i + 3] = 255;
    }
  };
  return c;
}

// A world with one CrossPromotion and a link opener that records instead of opening. The world
// comes first because the driver and the screen are built from it. cp points at a component the
// world owns, so it is stale once a test destroys that object, until the next build().
struct PromoScene : testing::Test {
  eng::World world;
  eng::FrameDriver frames{world, 1.0f / 60.0f};
  eng::RecordingLinkOpener opener;
  eng::GameObject& screen = world.CreateObject("CanvasHome");
  CrossPromotion* cp = nullptr;

  // Entry i gets tag i and the link ending in "game" + i, so a pixel on a tile and an opened link
  // can both be traced back to the same entry.
  void build(int entries, int startIdx = 0, std::string scheme = "https") {
    world.Batch([&] {
      eng::GameObject& root = world.CreateObject("CrossPromotion");
      auto& player = root.AddComponent<eng::VideoPlayer>();
      cp = &root.AddComponent<CrossPromotion>();
      for (int i = 0; i < entries; ++i) {
        cp->CPList.push_back({taggedClip(static_cast<uint8_t>(i)), scheme + "://store.example/game" + std::to_string(i), "Game " + std::to_string(i)});
      }
      cp->videoPlayer = &player;
      cp->showIdx = startIdx;
      cp->linkOpener = &opener;
    });
  }
  // The tile is built already shown, which takes one turn: after build(3), the first tile shows
  // entry 1, not entry 0.
  CPIcon& tile(eng::GameObject& parent) {
    return scene::BuildPromotionTile(world, parent, *cp, scene::HomePromotionSpot());
  }
  // A turn is taken when the tile goes from hidden to shown, so a tile that is already visible has
  // to be hidden first.
  static void show(CPIcon& icon) {
    icon.gameObject().SetActive(false);
    icon.gameObject().SetActive(true);
  }
  // The entry whose clip the tile's surface shows.
  static int shownTag(const CPIcon& icon) {
    const auto& tex = icon.gameObject().GetComponent<eng::TextureImage>()->texture();
    // The first byte of the first pixel is the tag. A surface without a texture or pixels gives
    // -1, which no entry has as its tag.
    return tex && !tex->pixels().empty() ? tex->pixels()[0] : -1;
  }
};

// The index moves on before an entry is shown, and a value past the end becomes 0.
TEST_F(PromoScene, ShowsTakeTurnsAndWrap) {
  struct Case {
    int entries, startIdx;
    std::vector<int> shown;
  };
  // Three entries from 0 give 1, 2, then 3 wraps to 0, then 1. From 7 the next index is 8, which
  // lies past the end and gives 0, not the remainder 2.
  const Case cases[] = {{3, 0, {1, 2, 0, 1}}, {1, 0, {0, 0, 0}}, {2, 1, {0, 1, 0}}, {3, 7, {0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries from " << c.startIdx);
    build(c.entries, c.startIdx);
    CPIcon& icon = tile(screen);  // built shown: its first show
    std::vector<int> seen{shownTag(icon)};
    while (seen.size() < c.shown.size()) {
      show(icon);
      seen.push_back(shownTag(icon));
    }
    EXPECT_EQ(seen, c.shown);
    EXPECT_TRUE(cp->videoPlayer->isPlaying());
    // The next case builds into the same world, so the old player and tile are destroyed and a
    // frame is run for that to take effect.
    world.Destroy(&cp->gameObject());
    world.Destroy(&icon.gameObject());
    frames.step();
  }
}

// One player, one output texture: both surfaces show whatever was started last.
TEST_F(PromoScene, TilesShareTheTurnAndATapOpensTheLastStartedEntry) {
  // The index starts at 0, so the home tile takes entry 1 and the clear tile entry 2. The home
  // tile then shows entry 2 as well, and a tap on it opens that link, not the one it started
  // itself.
  build(3);
  eng::GameObject& clearScreen = world.CreateObject("CanvasClear");
  CPIcon& home = tile(screen);
  EXPECT_EQ(cp->videoPlayer->clip()->name, "clip1");
  CPIcon& clear = tile(clearScreen);
  EXPECT_EQ(cp->videoPlayer->clip()->name, "clip2");
  EXPECT_EQ(shownTag(home), 2);
  EXPECT_EQ(shownTag(clear), 2);
  ASSERT_TRUE(home.gameObject().GetComponent<eng::Button>()->click());
  EXPECT_THAT(opener.opened, testing::ElementsAre("https://store.example/game2"));
  show(home);  // entry 0
  // Showing the home tile moved the index from 2 round to 0, so the other tile now opens entry 0,
  // although it was not shown again.
  clear.gameObject().GetComponent<eng::Button>()->click();
  EXPECT_THAT(opener.opened, testing::ElementsAre("https://store.example/game2", "https://store.example/game0"));
}

// The link is judged at the tap, not when the list is filled: the tile still shows its clip. The
// log names game1 because the first show moved the index from 0 to 1.
TEST_F(PromoScene, NonHttpsLinkIsRefusedWithALogLine) {
  eng::log::CaptureSink log;
  build(2, 0, "http");
  CPIcon& icon = tile(screen);
  icon.gameObject().GetComponent<eng::Button>()->click();
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(log.contains("link refused (not an https link): http://store.example/game1"));
}

// With no entries there is no index to move to. Building, showing again and tapping must all pass
// without a clip, a texture or a link.
TEST_F(PromoScene, EmptyListShowsAndOpensNothing) {
  build(0);
  CPIcon& icon = tile(screen);
  show(icon);
  EXPECT_EQ(shownTag(icon), -1);
  icon.gameObject().GetComponent<eng::Button>()->click();
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_FALSE(cp->videoPlayer->isPlaying());
}

// One wait of a second for a clip that is not ready, then the surface and playback either way.
TEST_F(PromoScene, SlowClipWaitsOneSecondOnce) {
  struct Case {
    int prepareFrames;
    bool preparedAtHandOver;
  };
  // At 60 frames a second, 30 frames are 0.5 s, so the clip is ready within the wait; 120 frames
  // are 2 s, so it is still preparing when the wait ends.
  for (const Case c : {Case{30, true}, Case{120, false}}) {
    SCOPED_TRACE(c.prepareFrames);
    build(2);
    // Must be set before the tile is built, since building it already starts the clip.
    cp->videoPlayer->setPrepareFrames(c.prepareFrames);
    CPIcon& icon = tile(screen);
    auto* surface = icon.gameObject().GetComponent<eng::TextureImage>();
    frames.stepSeconds(0.9);
    // Also holds for the clip that was ready after 0.5 s: the wait lasts its full second and is
    // not cut short.
    EXPECT_EQ(surface->texture(), nullptr);
    frames.stepSeconds(0.2);
    // At 1.1 s the tile gets the player's texture even if the clip is not prepared yet.
    EXPECT_EQ(surface->texture(), cp->videoPlayer->texture());
    EXPECT_EQ(cp->videoPlayer->isPrepared(), c.preparedAtHandOver);
    // Brings the time to 3.1 s, past the 2 s the slower clip needs, so both cases end up playing
    // entry 1.
    frames.stepSeconds(2);
    EXPECT_TRUE(cp->videoPlayer->isPlaying());
    EXPECT_EQ(shownTag(icon), 1);
    world.Destroy(&cp->gameObject());
    world.Destroy(&icon.gameObject());
    frames.step();
  }
}

// The tile goes away while the one-second wait is still running. The wait must end without
// touching it, and the player, which sits on another object, starts the clip all the same.
TEST_F(PromoScene, TileDestroyedDuringTheWaitIsLeftAlone) {
  build(2);
  cp->videoPlayer->setPrepareFrames(120);
  CPIcon& icon = tile(screen);
  world.Destroy(&icon.gameObject());
  frames.stepSeconds(3);
  EXPECT_TRUE(cp->videoPlayer->isPlaying());
}

TEST(PromotionContent, ShippedEntriesAreAnimatedClipsWithOpenableLinks) {
  const auto entries = scene::PromotionEntries(kGames);
  ASSERT_GE(entries.size(), 2u);
  for (const auto& e : entries) {
    SCOPED_TRACE(e.iOSurl);
    EXPECT_TRUE(eng::isOpenableLink(e.iOSurl));
    ASSERT_TRUE(e.clip && e.clip->valid());
    // Four bytes a pixel. The cast comes first so that the product is worked out in size_t, not
    // int.
    std::vector<uint8_t> a(static_cast<size_t>(e.clip->width) * e.clip->height * 4);
    std::vector<uint8_t> b(a.size());
    e.clip->paint(0, a);
    e.clip->paint(e.clip->frameCount / 2, b);
    EXPECT_NE(a, b) << "the clip moves";
  }
  EXPECT_NE(entries[0].iOSurl, entries[1].iOSurl);
}

// The panel is 1242 x 2208 and positions count from its centre, so the limits are half of each:
// 621 to either side and 1104 up and down.
TEST(PromotionContent, TileSpotsLieInsideTheReferenceScreen) {
  for (const auto& spot : {scene::HomePromotionSpot(), scene::ClearPromotionSpot()}) {
    eng::World world;
    eng::RecordingLinkOpener opener;
    CrossPromotion& cp = scene::BuildCrossPromotion(world, &opener, kGames);
    eng::GameObject& panel = world.CreateObject("Panel");
    panel.AddComponent<eng::RectTransform>().setSizeDelta({1242, 2208});
    CPIcon& icon = scene::BuildPromotionTile(world, panel, cp, spot);
    const auto* r = icon.gameObject().GetComponent<eng::RectTransform>();
    const eng::Vec2 at = r->resolvedLocalPosition();  // the pivot, from the panel's centre
    const eng::Rect own = r->rect();                  // around the pivot
    // The rectangle is relative to the pivot, so the pivot's position is added to get the tile's
    // edge on the panel.
    EXPECT_GE(at.x + own.min.x, -621);
    EXPECT_LE(at.x + own.max().x, 621);
    EXPECT_GE(at.y + own.min.y, -1104);
    EXPECT_LE(at.y + own.max().y, 1104);
    EXPECT_GE(own.size.x, 200) << "big enough to tap";
    const auto& surface = icon.gameObject().GetComponent<eng::TextureImage>()->texture();
    // No frame has been stepped since the tile was built, so a clip that is ready gets its surface
    // at once, without the one-second wait.
    ASSERT_NE(surface, nullptr) << "the first show plays into the tile";
    EXPECT_EQ(surface->width(), 240);
  }
}

}  // namespace

namespace {

// What a deployment writes for a promoted game: its title and a link a tap may open, or nothing.
TEST(PromotionSettings, OnlyATitleWithAnOpenableLinkIsPromoted) {
  // Spaces around the title and the link are trimmed. A missing separator, an empty title, a link
  // that is not https or an overlong title each reject the entry as a whole.
  const struct {
    const char* text;
    const char* title;  // nullptr: not promoted
  } cases[] = {
      {"Orbit Hop | https://store.example/orbit-hop", "Orbit Hop"},
      {"  Ring Bloom|https://store.example/rings  ", "Ring Bloom"},
      {"", nullptr},
      {"Orbit Hop", nullptr},
      {"| https://store.example/orbit-hop", nullptr},
      {"Orbit Hop | http://store.example/orbit-hop", nullptr},
      {"Orbit Hop | javascript:alert(1)", nullptr},
      {"A title far too long to be the name of a game on a small tile | https://store.example/x", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = scene::ParsePromotion(c.text);
    // Stops here on a mismatch, so p is read below only when it holds a value.
    ASSERT_EQ(p.has_value(), c.title != nullptr);
    if (p) {
      EXPECT_EQ(p->title, c.title);
    }
  }
}

TEST(PromotionSettings, ReadFromSettingsBesideTheGameInOrder) {
  devtest::TempFolder dir;
  // The unnamed stream is closed at the end of this statement, so the file is complete before it
  // is read.
  std::ofstream(dir.path() / "settings.ini") << "promotion = Orbit Hop | https://store.example/orbit\n"
                                                "promotion2 = broken\n"
                                                "promotion3 = Ring Bloom | https://store.example/rings\n";
  auto none = [](const char*) -> const char* { return nullptr; };
  const auto games = scene::PromotionSettings(dir.path(), none);
  // The broken second setting is passed over without ending the search: the third one still counts
  // and moves up to index 1.
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].title, "Orbit Hop");
  EXPECT_EQ(games[1].link, "https://store.example/rings");
  EXPECT_TRUE(scene::PromotionSettings(dir.path() / "nowhere", none).empty());
}

// The home and clear screens carry a tile, titled, only for a configured promotion.
TEST(PromotionSettings, TheGameShowsATileOnlyWhenOneIsConfigured) {
  for (bool configured : {false, true}) {
    SCOPED_TRACE(configured);
    headless::GameHarnessOptions o;
    o.startup = false;
    if (configured) o.promotions = {{"Orbit Hop", "https://store.example/orbit-hop"}};
    headless::GameHarness game(o);
    game.skipSplash();
    game.stepSeconds(0.5);
    int tiles = 0;
    // The argument true includes hidden objects. Without it the clear screen's tile would be
    // missed, as the game stands on the home screen here.
    for (const CPIcon* icon : game.world().FindObjectsOfType<CPIcon>(true)) {
      ++tiles;
      (void)icon;
    }
    EXPECT_EQ(tiles, configured ? 2 : 0);
    EXPECT_EQ(game.shown("PromotionTile"), configured);
    if (configured) {
      const eng::GameObject* title = game.world().Find("PromotionTitle");
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->GetComponent<eng::Text>()->text(), "Orbit Hop");
    }
  }
}

}  // namespace
