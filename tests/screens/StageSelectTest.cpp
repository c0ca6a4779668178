// The stage select: button looks for cleared, current and locked stages, which buttons take
// clicks, the cursor marker, star sums and the home total, the header following the chapter in
// view while scrolling, and the content fitted to the screen's shape.
#include <gtest/gtest.h>

#include <cmath>

#include "ColourContrast.h"
#include "MenuPanelsFixture.h"
#include "scene/MenuKit.h"
#include "screens/SkinShop.h"
#include "progress/UserData.h"

namespace {

using menus_test::PanelsWorld;

// The tolerance of 1e-3 absorbs float rounding but is smaller than one 8-bit colour step (1/255,
// about 0.0039), so two colours that differ by one byte value in a channel still count as
// different.
bool near(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
         std::fabs(a.a - b.a) < 1e-3f;
}

class StageSelectTest : public PanelsWorld {
 protected:
  // Each test starts with the stage select on show. A test about filling the panel while it is
  // away has to switch to another panel first, or build its own scene.
  StageSelectTest() { s.showOnly(s.menu.stageSelect.trans); }

  StageSellectPanelSetter& setter() { return *s.menu.stageSelect.setter; }
  float alpha(int stage) { return s.stage(stage).thisSprite->color().a; }
  // Not the opposite of anySlotShown: with one or two slots on, this is false and that one is
  // true. Cleared stages are checked with this and the rest with the other, so a partly shown row
  // fails either way.
  bool slotsShown(int stage) {
    BtnStageSellect& b = s.stage(stage);
    return b.star0->activeSelf() && b.star1->activeSelf() && b.star2->activeSelf();
  }
  bool anySlotShown(int stage) {
    BtnStageSellect& b = s.stage(stage);
    return b.star0->activeSelf() || b.star1->activeSelf() || b.star2->activeSelf();
  }
  // Counts the slots whose first child is active, whether or not the slot itself is shown. Each
  // slot must therefore have at least one child.
  int filled(int stage) {
    int n = 0;
    for (eng::GameObject* slot : {s.stage(stage).star0, s.stage(stage).star1, s.stage(stage).star2})
      n += slot->children().front()->activeSelf() ? 1 : 0;
    return n;
  }
  // The cursor is moved by making it a child of the current stage's button, so its parent tells
  // which stage it marks.
  eng::GameObject* markerOn() { return setter().cursorTrans->gameObject().parent(); }
  // Clicks that a tap on the stage's button gets through.
  int clicksOnTap(int stage) {
    int clicks = 0;
    eng::Button& b = *s.stage(stage).thisBtn;
    b.onClick().addListener([&] { ++clicks; });
    s.tap(b.gameObject());
    // The listener refers to the local count, so it must be gone before this method returns; a
    // later tap would otherwise write to a dead variable.
    b.onClick().removeAllListeners();
    return clicks;
  }
  std::string header() {
    return s.menu.stageSelect.headerStageText->text() + " | " + s.menu.stageSelect.headerStarText->text();
  }
  // Scrolls the content so its top sits `units` content units above the viewport's top.
  void scrollTo(float units) {
    // Speed left over from an earlier drag would carry the content on during the step below and
    // spoil the position set here.
    s.menu.stageSelect.scroll->stopMovement();
    auto* content = s.menu.stageSelect.scroll->content();
    // The anchored position is in the parent's units, so content units are multiplied by the
    // content's scale: at a scale of 0.8, 2500 units become 2000. The step that follows lets the
    // view work out the chapter and header from the new place.
    content->setAnchoredY(units * content->transform().localScale().y);
    s.driver.step();
  }

  static constexpr float kLocked = 76.0f / 255.0f;
};

TEST_F(StageSelectTest, AFreshPlayerHasStageOneOpenAndEverythingElseLocked) {
  // The second argument is the cursor, counted from 0, while stage() counts from 1: cursor 0 makes
  // stage 1 the current one.
  s.fill({}, 0);
  EXPECT_FLOAT_EQ(alpha(1), 1);
  EXPECT_TRUE(near(s.stage(1).stageText->color(), eng::Color::bytes(51, 37, 123)));
  EXPECT_EQ(s.stage(1).stageText->text(), "1");
  EXPECT_FALSE(anySlotShown(1));
  EXPECT_EQ(markerOn(), &s.stage(1).gameObject());
  // These are offsets from the button the marker now hangs on. Together with the scale of 1 they
  // show that the move to a new parent leaves no stray offset or size behind.
  EXPECT_FLOAT_EQ(setter().cursorTrans->anchoredPosition().x, -2);
  EXPECT_FLOAT_EQ(setter().cursorTrans->anchoredPosition().y, 82);
  EXPECT_FLOAT_EQ(setter().cursorTrans->transform().localScale().x, 1);
  EXPECT_EQ(clicksOnTap(1), 1);

  for (int stage = 2; stage <= 80; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(s.stage(stage).thisStageNum, stage - 1);
    EXPECT_FLOAT_EQ(alpha(stage), kLocked);
    // Sixteen stages share a text colour per chapter: stage 16 gives 15 / 16 = 0, stage 17 gives 1
    // and stage 80 gives 4.
    EXPECT_TRUE(near(s.stage(stage).stageText->color(), BtnStageSellect::GetTextColor((stage - 1) / 16, false)));
    EXPECT_FALSE(anySlotShown(stage));
    EXPECT_FALSE(s.stage(stage).thisBtn->canClick());
  }
  EXPECT_EQ(clicksOnTap(2), 0) << "a locked button takes the tap and does nothing";
  EXPECT_EQ(s.menu.home.totalStarText->text(), "0/240");
}

TEST_F(StageSelectTest, AfterTwoClearsTwoStagesShowTheirStarsAndTheCursorIsOnTheThird) {
  s.fill({3, 1}, 2);
  for (int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    EXPECT_FLOAT_EQ(alpha(stage), 1);
    EXPECT_TRUE(near(s.stage(stage).stageText->color(), BtnStageSellect::GetTextColor(0, true)));
    EXPECT_TRUE(slotsShown(stage));
    EXPECT_EQ(clicksOnTap(stage), 1) << "a cleared stage can be played again";
  }
  EXPECT_EQ(filled(1), 3);
  EXPECT_EQ(filled(2), 1);
  EXPECT_EQ(markerOn(), &s.stage(3).gameObject());
  EXPECT_FLOAT_EQ(alpha(3), 1);
  EXPECT_FALSE(anySlotShown(3));
  EXPECT_EQ(clicksOnTap(3), 1);
  for (int stage = 4; stage <= 80; ++stage) EXPECT_FALSE(s.stage(stage).thisBtn->canClick()) << stage;
  EXPECT_EQ(clicksOnTap(4), 0);
  EXPECT_EQ(s.menu.home.totalStarText->text(), "4/240");
}

TEST_F(StageSelectTest, StoredCountsGiveTheirLooksAndStarsOnlyGrow) {
  const struct {
    int stored;
    float alpha;
    bool slots;
    int filled;
  } cases[] = {{0, 1, true, 1}, {1, 1, true, 1}, {2, 1, true, 2}, {3, 1, true, 3}, {-1, kLocked, false, 0},
               {7, kLocked, false, 0}};
  // With the cursor on stage 80, stage 40 is not the current stage, so its look comes from its
  // stored count alone. That is why -1 and 7 lock it even though it lies before the cursor.
  s.fill({}, 79);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    BtnStageSellect& b = s.stage(40);
    s.fill({}, 79, false);
    // A refresh never switches a filled star off, as the end of this test shows. Without this
    // reset the three stars of the {3} case would still be lit in the -1 case, which expects none.
    for (eng::GameObject* slot : {b.star0, b.star1, b.star2}) slot->children().front()->SetActive(false);
    setter().stageStarCountList[39] = c.stored;
    setter().SetStageStarInfo();
    EXPECT_FLOAT_EQ(alpha(40), c.alpha);
    EXPECT_EQ(slotsShown(40), c.slots);
    EXPECT_EQ(filled(40), c.filled);
  }
  // Improving two stars to three fills the third; a lower count later switches none off.
  s.fill({2}, 1);
  EXPECT_EQ(filled(1), 2);
  s.fill({3}, 1, false);
  EXPECT_EQ(filled(1), 3);
  s.fill({1}, 1, false);
  EXPECT_EQ(filled(1), 3);
}

// At start the catalogue fills the panel while it is still away and hidden.
TEST(StageSelectStart, TheFirstFillBeforeThePanelWasEverShownTakes) {
  eng::PrefStore store{""};
  // Built by hand because the fixture's constructor would already have shown the panel, and this
  // test needs the fill to come first.
  menus_test::PanelsScene s(store);
  s.fill({2}, 1);
  EXPECT_EQ(s.menu.home.totalStarText->text(), "2/240");
  s.showOnly(s.menu.stageSelect.trans);
  EXPECT_FLOAT_EQ(s.stage(1).thisSprite->color().a, 1);
  EXPECT_FLOAT_EQ(s.stage(2).thisSprite->color().a, 1);
  EXPECT_FLOAT_EQ(s.stage(3).thisSprite->color().a, 76.0f / 255.0f);
  EXPECT_TRUE(s.stage(2).thisBtn->canClick());
  EXPECT_FALSE(s.stage(3).thisBtn->canClick());
  EXPECT_EQ(s.stage(1).star1->children().front()->activeSelf(), true);
  EXPECT_EQ(s.menu.stageSelect.setter->cursorTrans->gameObject().parent(), &s.stage(2).gameObject());
  EXPECT_EQ(s.menu.stageSelect.headerStarText->text(), "2/48");
}

TEST_F(StageSelectTest, ChapterAndTotalStarSums) {
  // The first sixteen counts make 3 + 1 + 2 + 1 + 36 = 43 for chapter index 0. The next three make
  // 3, since -1 adds nothing, and the total is 46.
  s.fill({3, 0, 2, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, /* chapter 1 */ 1, -1, 2}, 19);
  EXPECT_EQ(setter().GetChapterStar(0), 3 + 1 + 2 + 1 + 12 * 3) << "a stored 0 counts as 1";
  EXPECT_EQ(setter().GetChapterStar(1), 3);
  EXPECT_EQ(setter().GetChapterStar(4), 0);
  EXPECT_EQ(setter().GetTotalStar(), "46/240");
  EXPECT_EQ(s.menu.home.totalStarText->text(), "46/240") << "the home total follows every fill";
}

TEST_F(StageSelectTest, EveryStageClearedLeavesTheMarkerWhereItWas) {
  std::initializer_list<int> all = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  s.fill(all, 79);
  EXPECT_EQ(markerOn(), &s.stage(80).gameObject());
  setter().stageStarCountList[79] = 3;
  // One past the last index, 79, so no button matches and the marker keeps its parent. The cursor
  // is static and not part of this scene, so the value can outlast the test.
  UserData::cursorStage = 80;
  setter().SetStageStarInfo();
  EXPECT_EQ(markerOn(), &s.stage(80).gameObject());
  EXPECT_EQ(s.menu.home.totalStarText->text(), "240/240");
  EXPECT_TRUE(s.stage(80).thisBtn->canClick());
}

TEST_F(StageSelectTest, HeaderFollowsTheChapterInViewWhileScrolling) {
  // The fill is done with the stage select away, so the header read below comes from showing the
  // panel again. Its 8 is 3 + 3 + 2, out of 16 stages of 3 stars.
  s.showOnly(s.menu.home.trans);
  s.fill({3, 3, 2}, 3);
  s.showOnly(s.menu.stageSelect.trans);
  EXPECT_EQ(header(), "1 - 16 | 8/48");
  // A finger drags the list up by more than a chapter.
  auto& view = s.menu.stageSelect.scroll->gameObject();
  // The finger starts 600 below the view's centre and ends 700 above it, which leaves room for a
  // drag longer than one chapter.
  const eng::Vec2 from = s.centreOf(view) - eng::Vec2{0, 600};
  s.drag(from, from + eng::Vec2{0, 1300}, 40);
  EXPECT_EQ(StageSellectPanelSetter::kStagesPerChapter, 16);
  EXPECT_EQ(s.menu.stageSelect.scrollView->currentChapter, 1);
  EXPECT_EQ(header(), "17 - 32 | 0/48");

  const struct {
    float top;
    const char* text;
  } cases[] = {{2500, "33 - 48 | 0/48"}, {5000, "65 - 80 | 0/48"}, {0, "1 - 16 | 8/48"}, {1300, "17 - 32 | 0/48"}};
  // The stops jump forwards and back, so the header has to come from the current position and not
  // from counting chapters passed. Chapter index n reads 16n + 1 to 16n + 16: index 4 gives 65 -
  // 80.
  for (const auto& c : cases) {
    scrollTo(c.top);
    EXPECT_EQ(header(), c.text) << c.top;
  }
}

TEST_F(StageSelectTest, HeaderShowsTheChapterStarsAnewWhenTheScreenComesBack) {
  s.fill({}, 0);
  s.driver.step();
  EXPECT_EQ(header(), "1 - 16 | 0/48");
  s.showOnly(s.menu.home.trans);
  // The chapter in view stays the first one throughout, so a header refreshed only when the
  // chapter changes would still read 0/48 below.
  s.fill({3, 2}, 2, false);  // two clears while in play
  s.showOnly(s.menu.stageSelect.trans);
  EXPECT_EQ(header(), "1 - 16 | 5/48");
}

// CheckAnchor needs only the block positions, listed from top to bottom, and the anchor, so a bare
// view will do. For anchor 0 in the first case, 100 > 0 > -300 picks index 1. Both comparisons are
// strict, and when no pair fits, the result is the first or last chapter.
TEST(StageAnchor, TheChapterInViewIsTheBlockAboveTheAnchorWithTheNextBelow) {
  const struct {
    std::vector<float> blocks;
    float anchor;
    int chapter;
  } cases[] = {
      {{500, 100, -300, -700, -1100}, 0, 1},
      {{500, 100, -300, -700, -1100}, 300, 0},
      {{500, 100, -300, -700, -1100}, 600, 0},     // every block below: the first chapter
      {{500, 100, -300, -700, -1100}, -2000, 4},   // every block above: the last chapter
      {{400, 0, -400, -800, -1200}, 0, 0},         // block 1 exactly at the anchor counts as neither
      {{800, 400, 0, -400, -800}, 0, 0},           // block 2 exactly at it: no pair straddles
      {{800, 400, 0, -400, -800}, 0.5f, 1},
  };
  for (const auto& c : cases) {
    StageScrollView view;
    view.chapterPosYList = c.blocks;
    view.anchorBoxY = c.anchor;
    EXPECT_EQ(view.CheckAnchor(), c.chapter) << "anchor " << c.anchor;
  }
}

class StageFitTest : public PanelsWorld, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The screen size goes to the base constructor, so the panels are laid out for that shape from
  // the start. The panel is not shown here; the test does that itself.
  StageFitTest() : PanelsWorld(GetParam().first, GetParam().second) {}
};

TEST_P(StageFitTest, ContentScalesToTheScreenShapeAndTheViewIs1930Tall) {
  const auto [w, h] = GetParam();
  s.showOnly(s.menu.stageSelect.trans);
  // The screen's width-to-height ratio over that of 1242 x 2208: 1 for that size itself, about
  // 0.82 for 1080 x 2340 and 1.33 for 1536 x 2048.
  const float expected = (2208.0f * w) / (1242.0f * h);
  EXPECT_NEAR(s.menu.stageSelect.scroll->content()->transform().localScale().x, expected, 1e-5);
  EXPECT_NEAR(s.menu.stageSelect.scroll->content()->transform().localScale().y, expected, 1e-5);
  const eng::Vec2 size = s.menu.stageSelect.scrollView->thisTrans->sizeDelta();
  EXPECT_FLOAT_EQ(size.x, 0);
  EXPECT_FLOAT_EQ(size.y, 1930);
  EXPECT_EQ(s.menu.stageSelect.scrollView->chapterPosYList.size(), 5u);
  // Four buttons to a row still fit across the screen.
  eng::Rect block = eng::uiRect(*s.menu.stageSelect.setter->content->children().front());
  // Content units times the scale give canvas units, and h / 2208 turns those into pixels. The
  // height cancels out, leaving width * w / 1242, so the check holds on any shape as long as the
  // block is narrower than 1242 units.
  const float blockPixels = block.size.x * expected * h / 2208.0f;
  EXPECT_LT(blockPixels, static_cast<float>(w));
}

INSTANTIATE_TEST_SUITE_P(Menus, StageFitTest,
                         testing::Values(std::pair{1242, 2208}, std::pair{1080, 2340}, std::pair{1536, 2048}));

}  // namespace

namespace {

// A stage not open yet carries a padlock, and a tap on it shakes it and says which stage to
// clear first, for a moment; an open one has no padlock and starts as before.
TEST_F(StageSelectTest, ALockedStageShowsItsLockAndAnswersATap) {
  s.fill({3, 2}, 2);
  for (int stage : {1, 2, 3}) EXPECT_FALSE(s.stage(stage).lockMark->activeSelf()) << stage;
  // The first locked stage, the first of the second chapter and the last of all.
  for (int stage : {4, 17, 80}) EXPECT_TRUE(s.stage(stage).lockMark->activeSelf()) << stage;

  BtnStageSellect& locked = s.stage(9);
  auto* rect = locked.gameObject().GetComponent<eng::RectTransform>();
  // Read before the tap, so that the end of the shake can be compared with the true resting place.
  const float restX = rect->anchoredPosition().x;
  eng::GameObject& band = *locked.lockCaption->gameObject().parent();
  EXPECT_FALSE(band.activeInHierarchy());
  // No click gets through, yet the tap is answered below, so the shake and caption do not depend
  // on onClick.
  EXPECT_EQ(clicksOnTap(9), 0);
  // Sampled early in the shake, while the tile is well off its resting place; at the end it would
  // be back there.
  s.driver.stepSeconds(BtnStageSellect::kShakeTime / 5);
  EXPECT_GT(std::fabs(rect->anchoredPosition().x - restX), 5) << "the tile shakes";
  EXPECT_TRUE(band.activeInHierarchy());
  // The caption names the current stage, 3, and not stage 8, the one just before the tapped tile.
  EXPECT_EQ(locked.lockCaption->text(), "CLEAR STAGE 3 FIRST");
  s.driver.stepSeconds(BtnStageSellect::kCaptionTime + 0.2);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, restX);
  EXPECT_FALSE(band.activeInHierarchy()) << "the caption goes after a moment";
  EXPECT_EQ(clicksOnTap(3), 1);
}

}  // namespace

namespace {

// Every card look of the skin shop keeps its name and price at 4.5:1 over its plate, wherever
// on the panel's gradient the card sits.
TEST_F(StageSelectTest, SkinCardWordsReadOnEveryLook) {
  const SkinShop& shop = *s.menu.skin.shop;
  const struct {
    const char* what;
    SkinShop::CardLook look;
  } looks[] = {{"owned", shop.ownedLook}, {"locked", shop.lockedLook}, {"out of reach", shop.shortLook}};
  // Each look is tried against both end colours of the panel's gradient, because a see-through
  // plate takes on some of what lies behind it.
  for (const auto& l : looks)
    for (eng::Color back : {scene::kit::kPanelTop, scene::kit::kPanelBottom}) {
      SCOPED_TRACE(l.what);
      // The layers are blended from back to front: first the plate over the panel, then the words
      // over that result. Contrast is measured between the blended colours, since the raw ones
      // ignore alpha and would give a ratio the player never sees.
      const eng::Color plate = colour_test::over(l.look.plate, back);
      EXPECT_GE(colour_test::contrast(colour_test::over(l.look.name, plate), plate), 4.5f);
      EXPECT_GE(colour_test::contrast(colour_test::over(l.look.caption, plate), plate), 4.5f);
    }
}

}  // namespace
