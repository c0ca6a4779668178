// The per-frame layout pass and the lookups behind it: the pass carries rectangles down the tree
// and screen matrices are composed in one sweep, so both must land exactly where the one-object
// definitions (rect(), resolvedLocalPosition(), uiLocalMatrix) put things, at any depth, hidden
// or not; kind lookups must answer what GetComponent would, through adds and destroys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/InvertedMaskImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextureImage.h"
#include "platform/ui/UiKinds.h"
#include "ui/UiFixture.h"

using namespace eng;
using ui_test::UiScene;

namespace {

struct Label : Text {};
struct Plain : Component {};

// The screen matrix one level at a time, each level resolving its own parent rectangle.
Affine2 definitionToAncestor(const GameObject& o, const GameObject* ancestor) {
  Affine2 m;
  for (const GameObject* p = &o; p && p != ancestor; p = p->parent()) m = uiLocalMatrix(*p) * m;
  return m;
}

void expectSameMatrix(const Affine2& got, const Affine2& want) {
  EXPECT_FLOAT_EQ(got.a, want.a);
  EXPECT_FLOAT_EQ(got.b, want.b);
  EXPECT_FLOAT_EQ(got.c, want.c);
  EXPECT_FLOAT_EQ(got.d, want.d);
  EXPECT_NEAR(got.tx, want.tx, 1e-3f);
  EXPECT_NEAR(got.ty, want.ty, 1e-3f);
}

// A chain under the canvas that varies anchors, pivots, stretch, scale and rotation per level;
// one level is a plain object (its children lay out against an empty rectangle) and one is hidden.
std::vector<GameObject*> buildChain(UiScene& s, int depth) {
  std::vector<GameObject*> chain;
  GameObject* parent = s.canvas;
  for (int i = 0; i < depth; ++i) {
    GameObject* o = nullptr;
    if (i == 3) {
      o = &s.world.CreateObject("Plain", parent);
      o->transform().setLocalPosition({12, -7, 0});
    } else {
      float f = static_cast<float>(i % 5) / 4.0f;
      Vec2 aMin = i % 2 ? Vec2{0, 0} : Vec2{f, 1 - f};
      Vec2 aMax = i % 2 ? Vec2{1, 1} : aMin;
      RectTransform& r = s.node("Level", parent, aMin, aMax, {f, 0.5f}, {5.0f * i, -3.0f * i},
                                i % 2 ? Vec2{-20, -30} : Vec2{900.0f - 10 * i, 700.0f - 8 * i});
      o = &r.gameObject();
      o->transform().setLocalScale({1.0f - 0.01f * (i % 3), 1, 1});
      o->transform().setLocalRotationZ(i % 4 == 2 ? 15.0f : 0.0f);
    }
    if (i == 5) o->SetActive(false);
    chain.push_back(o);
    parent = o;
  }
  return chain;
}

void expectSyncedToDefinitions(const std::vector<GameObject*>& chain) {
  for (size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const RectTransform* r = chain[i]->GetComponent<RectTransform>();
    if (!r) continue;
    Vec2 at = r->transform().localPosition().xy(), want = r->resolvedLocalPosition();
    EXPECT_NEAR(at.x, want.x, 1e-3f);
    EXPECT_NEAR(at.y, want.y, 1e-3f);
  }
}

}  // namespace

TEST(UiKinds, EachClassIsEveryKindItDerivesFrom) {
  using namespace uikind;
  World w;
  GameObject& o = w.CreateObject("Parts");
  struct Case {
    const char* name;
    const Component* c;
    uint32_t kinds;
  } cases[] = {
      {"canvas", &o.AddComponent<Canvas>(), kCanvas},
      {"rect transform", &o.AddComponent<RectTransform>(), kRectTransform},
      {"image", &o.AddComponent<Image>(), kGraphic | kImage},
      {"inverted mask image", &o.AddComponent<InvertedMaskImage>(), kGraphic | kImage},
      {"text", &o.AddComponent<Text>(), kGraphic | kText},
      {"a game's text subclass", &o.AddComponent<Label>(), kGraphic | kText},
      {"texture image", &o.AddComponent<TextureImage>(), kGraphic | kTextureImage},
      {"sprite renderer", &o.AddComponent<SpriteRenderer>(), kSpriteRenderer},
      {"particle system", &o.AddComponent<ParticleSystem>(), kParticleSystem},
      {"button", &o.AddComponent<Button>(), kButton},
      {"scroll view", &o.AddComponent<ScrollView>(), kScrollView},
      {"anything else", &o.AddComponent<Plain>(), 0},
  };
  for (int pass = 0; pass < 2; ++pass)  // the second answer comes from the table
    for (const Case& c : cases) EXPECT_EQ(uiKindsOf(*c.c), c.kinds) << c.name << ", pass " << pass;
}

TEST(UiKinds, PartsAgreeWithGetComponentThroughAddsAndDestroys) {
  World w;
  GameObject& o = w.CreateObject("Panel");
  FrameDriver frames(w);
  auto agree = [&](const char* when) {
    EXPECT_EQ(uiRectTransformOf(o), o.GetComponent<RectTransform>()) << when;
    EXPECT_EQ(uiCanvasOf(o), o.GetComponent<Canvas>()) << when;
    EXPECT_EQ(uiFirstOf(o, uikind::kGraphic), o.GetComponent<Graphic>()) << when;
  };
  o.AddComponent<Image>();
  agree("an image only");
  auto& first = o.AddComponent<RectTransform>();
  auto& second = o.AddComponent<RectTransform>();
  o.AddComponent<Text>();
  agree("two rect transforms");
  EXPECT_EQ(uiRectTransformOf(o), &first);
  w.Destroy(&first);
  agree("the first destroyed, still listed until the frame ends");
  EXPECT_EQ(uiRectTransformOf(o), &second);
  frames.step();
  agree("after the frame");
  w.Destroy(o.GetComponent<Image>());
  auto& canvas = o.AddComponent<Canvas>();
  agree("image going, canvas added in the same frame");
  frames.step();
  agree("after that frame");
  EXPECT_EQ(uiCanvasOf(o), &canvas);
}

TEST(LayoutPass, EveryLevelLandsWhereItsDefinitionSaysThroughResizes) {
  for (int depth : {8, 40}) {  // 40 is deeper than the composed sweep's buffer
    SCOPED_TRACE("depth " + std::to_string(depth));
    UiScene s(1080, 1920);
    std::vector<GameObject*> chain = buildChain(s, depth);
    s.ui->syncLayout();
    expectSyncedToDefinitions(chain);

    // A mid-level resize and a new screen move everything below at the next pass.
    chain[2]->GetComponent<RectTransform>()->setSizeDelta({640, 480});
    s.screen->setSize(1242, 2688);
    s.ui->syncLayout();
    expectSyncedToDefinitions(chain);
    for (size_t i = 0; i < chain.size(); i += 3) {
      SCOPED_TRACE("matrix at level " + std::to_string(i));
      expectSameMatrix(uiToAncestor(*chain[i], s.canvas), definitionToAncestor(*chain[i], s.canvas));
      expectSameMatrix(uiToAncestor(*chain[i], chain[1]), definitionToAncestor(*chain[i], chain[1]));
    }
  }
}
