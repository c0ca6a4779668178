// GameScene: assembly of the game scene and the wiring of every reference set "in the scene".
#include "scene/GameScene.h"

#include <stdexcept>

#include "core/StageInfo.h"
#include "pieces/StageSetter.h"
#include "platform/device/PrefStore.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translations.h"
#include "platform/device/AppEventsLocal.h"
#include "platform/device/PrefFlush.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorkAhead.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "play/BallSpawner.h"
#include "play/InputManager.h"
#include "progress/UserData.h"
#include "scene/BackgroundCover.h"
#include "scene/BoardZoom.h"
#include "scene/FlowUi.h"
#include "scene/TutorialLayout.h"
#include "scene/PromotionTiles.h"
#include "scene/ScreenArt.h"
#include "scene/ScreenRefit.h"
#include "scene/StartupScene.h"
#include "screens/BackGroundSetter.h"
#include "screens/BtnScaleSetter.h"
#include "screens/ClearUI.h"
#include "screens/DailyEntry.h"
#include "screens/FailUI.h"
#include "screens/InGameScaler.h"
#include "screens/ResolutionSetter.h"
#include "screens/SettingPannel.h"
#include "screens/SkinShop.h"
#include "screens/StageSellectPanelSetter.h"
#include "screens/UIFlowManager.h"
#include "services/CrossPromotion.h"
#include "scene/MenuKit.h"
#include "stage/SharedStage.h"
#include "stage/ShippedStages.h"
#include "stage/StageFile.h"
#include "stage/StageList.h"
#include "stage/StageLoader.h"
#include "stage/StageMaker.h"

namespace scene {

namespace {

using namespace flowui;

constexpr int kBackgroundSortingOrder = -100;
// World units: wider than the widest view (12.42 / 0.9 on narrow screens) with room to spare.
constexpr float kBackgroundWidth = 15.0f;
constexpr float kMenuWipeDiameter = 170;   // grown 32 times it covers the screen from anywhere
// The home screen's promotion tile: bottom right, under the row of round buttons.
const PromotionTileSpot kHomeTileSpot{{1, 0}, {1, 0}, {1, 0}, {-50, 56}, {250, 250}};

// Where the first stage's ball waits, for the tutorial finger and spotlight.
eng::Vec2 firstBallOf(const std::vector<stageUserDataStruct>& catalogue) {
  eng::Vec2 slot{BallSpawner::kLaunchSlot.x, BallSpawner::kLaunchSlot.y};
  if (catalogue.empty()) return slot;
  try {
    StageInfo info;
    StageFile::Read(catalogue.front().stageInfo, info);
    return info.spawnPos.xy() + slot;
  } catch (const std::exception& e) {
    eng::log::error("GameScene: first stage unreadable, tutorials placed at the origin: ", e.what());
    return slot;
  }
}

// The centre of an object's rectangle relative to the centre of its canvas, in canvas units.
eng::Vec2 canvasCentreOf(const eng::GameObject& object, const eng::GameObject& canvas) {
  eng::Rect r = eng::uiRect(object);
  return eng::uiToAncestor(object, &canvas).apply(r.center());
}

BackGroundSetter& buildBackground(eng::World& world, const ScreenArt& art) {
  eng::GameObject& bg = world.CreateObject("BackGround");
  auto& sprite = bg.AddComponent<eng::SpriteRenderer>(art.chapterBackgrounds.front());
  sprite.setSortingOrder(kBackgroundSortingOrder);
  // Every theme picture has the same size; stretched over the view, at least the board's width.
  const eng::Picture& pic = *art.chapterBackgrounds.front();
  float unitsPerPixel = kBackgroundWidth / static_cast<float>(pic.width());
  sprite.setDrawMode(eng::SpriteDrawMode::Sliced);
  sprite.setSize({kBackgroundWidth, pic.height() * unitsPerPixel});
  bg.AddComponent<BackgroundCover>().minWidth = kBackgroundWidth;
  auto& setter = bg.AddComponent<BackGroundSetter>();
  setter.chpaterBGSpriteList = art.chapterBackgrounds;
  return setter;
}

eng::GameObject& buildMenuCanvas(eng::World& world, const ScreenArt& art) {
  eng::GameObject& canvas = flowui::canvas(world, "CanvasMenu", 0);
  // Opaque, so the board never shows through between the panels.
  auto& back = fill(canvas, "MenuBackdrop");
  image(back.gameObject(), nullptr, kMenuColor);
  auto& shade = fill(canvas, "MenuVignette");
  image(shade.gameObject(), art.vignette, {0.05f, 0.02f, 0.15f, 1.0f});
  return canvas;
}

void wireMenuButtons(const MenuPanels& m, UIFlowManager& flow) {
  auto on = [](eng::Button* b, std::function<void()> fn) {
    if (b) b->onClick().addListener(std::move(fn));
  };
  on(m.home.btnPlay, [&flow] { flow.NaviHomeToInGame(); });
  on(m.home.btnStageSelect, [&flow] { flow.NaviHomeToStageSelect(); });
  on(m.home.btnSetting, [&flow] { flow.NaviHomeToSetting(); });
  on(m.home.btnSkin, [&flow] { flow.NaviHomeToSkin(); });
  on(m.setting.btnClose, [&flow] { flow.NaviSettingToHome(); });
  on(m.stageSelect.btnBack, [&flow] { flow.NaviStageSelectToHome(); });
  on(m.skin.btnBack, [&flow] { flow.NaviSkinToHome(); });
}

void wireClearButtons(const ClearScreen& c, UIFlowManager& flow) {
  auto on = [](eng::Button* b, std::function<void()> fn) {
    if (b) b->onClick().addListener(std::move(fn));
  };
  on(c.btnNext, [&flow] { flow.OnClickNextAtClear(); });
  on(c.btnRetry, [&flow] { flow.OnClickRetryAtClear(); });
  on(c.btnHome, [&flow] { flow.NaviClearToHome(); });
  on(c.btnStageSelect, [&flow] { flow.NaviClearToStageSelect(); });
  on(c.btnSkin, [&flow] { flow.NaviClearToSkin(); });
}

// The cross-promotion started in the start-up scene is kept across the hand-over; a game
// scene loaded on its own makes its own.
CrossPromotion* crossPromotionFor(eng::World& world, const GameSceneOptions& options) {
  if (eng::GameObject* kept = world.Find(kCrossPromotionObjectName))
    if (auto* cp = kept->GetComponent<CrossPromotion>()) return cp;
  return &BuildCrossPromotion(world, options.linkOpener, options.promotions);
}

}  // namespace

void installSceneSystems(eng::World& world, const GameSceneOptions& options) {
  if (!world.system<eng::Tweens>()) world.AddSystem(std::make_unique<eng::Tweens>(world));
  if (!world.system<eng::WorkAhead>()) world.AddSystem(std::make_unique<eng::WorkAhead>());
  addBoardSystems(world);
  eng::UiSystem::install(world);
  if (options.prefs && !world.system<eng::PrefFlush>()) world.AddSystem(std::make_unique<eng::PrefFlush>(*options.prefs));
  if (!world.system<eng::AppEventsLocal>()) {
    eng::AppEventsLocal::Options o;
    o.logFile = options.eventsLog;
    world.AddSystem(std::make_unique<eng::AppEventsLocal>(o));
  }
  if (!world.system<eng::i18n::Translations>()) {
    auto& tr = world.AddSystem(std::make_unique<eng::i18n::Translations>());
    std::vector<std::string> wanted;
    if (!options.language.empty()) wanted.push_back(options.language);
    else if (options.prefs && options.prefs->hasKey(SettingPannel::kLanguageKey))
      wanted.push_back(options.prefs->getString(SettingPannel::kLanguageKey));
    wanted.insert(wanted.end(), options.locales.begin(), options.locales.end());
    tr.use(eng::i18n::pickLanguage(wanted));
  }
}

GameScene buildGameScene(eng::World& world, const GameSceneOptions& options) {
  if (!options.prefs || !options.clock || !options.random)
    throw std::invalid_argument("the game scene needs a preference store, a clock and a random generator");
  installSceneSystems(world, options);
  if (auto* ahead = world.system<eng::WorkAhead>()) ahead->holdFor(0);
  const ScreenArt art = buildScreenArt();
  std::vector<stageUserDataStruct> catalogue = options.catalogue.empty() ? ShippedCatalogue() : options.catalogue;
  GameScene g;

  g.crossPromotion = crossPromotionFor(world, options);

  // The flow first: the stage buttons find it by name when they awake.
  g.flow = &world.CreateObject("UIFlowManager").AddComponent<UIFlowManager>();
  UIFlowManager& flow = *g.flow;

  // Menu: backdrop, the four panels, and the two masks that lead into play.
  g.mainCanvas = &buildMenuCanvas(world, art);
  MenuPanelOptions menuOptions;
  menuOptions.prefs = options.prefs;
  menuOptions.chapterCount = kStageCount / StageSellectPanelSetter::kStagesPerChapter;
  menuOptions.skins = buildSkins();
  g.menu = buildMenuPanels(world, *g.mainCanvas, menuOptions);
  wireMenuButtons(g.menu, flow);
  eng::Vec2 playAt = g.menu.home.btnPlay ? canvasCentreOf(g.menu.home.btnPlay->gameObject(), *g.mainCanvas) : eng::Vec2{};
  g.maskImgHome = &buildWipeMask(*g.mainCanvas, "MaskImgHome", art, {0.5f, 0.5f}, playAt, kMenuWipeDiameter, kMenuColor);
  g.maskImgStageSellect =
      &buildWipeMask(*g.mainCanvas, "MaskImgStageSellect", art, {0.5f, 0.5f}, {0, 0}, kMenuWipeDiameter, kMenuColor);

  // Board, with the fitting on its camera and the themed background behind it.
  g.board = buildBoard(world);
  eng::GameObject& cam = g.board.camera->gameObject();
  auto& resolution = cam.AddComponent<ResolutionSetter>();
  auto& scaler = cam.AddComponent<InGameScaler>();
  auto& zoom = cam.AddComponent<BoardZoom>();
  g.board.camera->setBackgroundColor(kMenuColor);
  g.backGroundSetter = &buildBackground(world, art);
  eng::GameObject* aim = &g.board.inputManager->gameObject();

  // In-game canvas with the fail screen, the clear screen and the in-game mask.
  g.inGame = buildInGameLayout(world, flow, art, aim, firstBallOf(catalogue), [&](eng::GameObject& canvas) {
    ClearScreenOptions co;
    co.inputManager = aim;
    co.loader = g.board.stageLoader;
    co.haptics = options.haptics;
    g.clear = buildClearScreen(world, canvas, co);
    wireClearButtons(g.clear, flow);
    if (!g.crossPromotion->CPList.empty()) BuildPromotionTile(world, *g.clear.root, *g.crossPromotion, ClearPromotionSpot());
    eng::Vec2 centre{0, 0};  // the mask stays the clear screen's last child
    g.maskImgClear = &buildWipeMask(*g.clear.root, "MaskImgClear", art, {0.5f, 0.5f}, centre, kMenuWipeDiameter, kMenuColor);
  });
  if (options.keysAndMouse && g.inGame.tutorialPannel) nameKeysAndMouse(*g.inGame.tutorialPannel);
  // On the menu canvas, which is shown at start, so the buttons are fitted at start.
  auto& buttons = g.mainCanvas->AddComponent<BtnScaleSetter>();
  buttons.btnList = inGameScaledButtons(g.inGame);
  // A window can be resized: the fitting above runs again on every change of its size.
  auto& refit = cam.AddComponent<ScreenRefit>();  // the camera is never hidden
  refit.resolution = &resolution;
  refit.scaler = &scaler;
  refit.zoom = &zoom;
  refit.buttons = &buttons;
  refit.stageList = g.menu.stageSelect.scrollView;

  // Only a configured promotion has a tile: an empty one would show nothing and open nothing.
  if (g.menu.home.trans && !g.crossPromotion->CPList.empty())
    BuildPromotionTile(world, g.menu.home.trans->gameObject(), *g.crossPromotion, kHomeTileSpot);

  // Services last: their starts fill what the screens above have built.
  ServiceOptions so;
  so.prefs = options.prefs;
  so.clock = options.clock;
  so.haptics = options.haptics;
  so.eventsLog = options.eventsLog;
  so.catalogue = std::move(catalogue);
  so.soundSampleRate = options.soundSampleRate;
  g.services = buildServices(world, so);

  // ---- references set in the scene ----
  const TutorialObjects& tut = g.inGame.tutorials;
  Board& b = g.board;
  StageSetter& judge = *b.stageSetter;
  judge.userData = g.services.userData;
  judge.stageList = g.services.stageList;
  judge.clearUI = g.clear.clearUI;
  judge.failUI = g.inGame.failUI;
  judge.tutorialText_Bounce = tut.tutorialText_Bounce;
  judge.tutorialText_ChangeColor = tut.tutorialText_ChangeColor;
  judge.tutorialText_Unlock = tut.tutorialText_Unlock;
  judge.tutorialText_Laser = tut.tutorialText_Laser;

  StageLoader& loader = *b.stageLoader;
  loader.tutorialFinger = tut.tutorialFinger;
  loader.tutorialText_Bounce = tut.tutorialText_Bounce;
  loader.tutorialText_ChangeColor = tut.tutorialText_ChangeColor;
  loader.tutorialText_Unlock = tut.tutorialText_Unlock;
  loader.tutorialText_Laser = tut.tutorialText_Laser;
  loader.stageList = g.services.stageList;
  loader.text1 = g.inGame.text1;
  loader.upperUI_Text = g.inGame.upperUI_Text;
  b.inputManager->tutorialFinger = tut.tutorialFinger;
  keepCaptionsOff(tut, *b.stageRoot);

  UserData& user = *g.services.userData;
  user.stageLoader = b.stageLoader;
  user.settingPannel = g.menu.setting.settingPannel;
  user.coinText = g.menu.home.coinText;
  user.coinTextAtSkin = g.menu.skin.coinTextAtSkin;
  user.skinView = g.menu.skin.shop;
  user.skinCount = static_cast<int>(menuOptions.skins.size());
  if (g.menu.skin.shop) g.menu.skin.shop->userData = &user;
  if (b.ballSpawner) {
    b.ballSpawner->userData = &user;
    for (const Skin& skin : menuOptions.skins) b.ballSpawner->skinLooks.push_back(skin.look);
  }
  user.forceColorGlyph = options.colourGlyphs;

  StageList& list = *g.services.stageList;
  list.stageSellect = g.menu.stageSelect.setter;
  if (g.menu.stageSelect.setter) {
    auto& grades = g.menu.stageSelect.setter->stageStarCountList;
    if (grades.size() < list.stageList.size() || grades.size() < static_cast<size_t>(kStageCount))
      grades.resize(std::max(list.stageList.size(), static_cast<size_t>(kStageCount)), -1);
  }

  flow.stage = b.stageRoot;
  flow.lighter = b.launcher;
  flow.stageMaker = b.stageMaker;
  flow.backGroundSetter = g.backGroundSetter;
  flow.inputManager = aim;
  flow.mainCanvas = g.mainCanvas;
  flow.playCanvas = g.inGame.playCanvas;
  flow.tutorialPannel = g.inGame.tutorialPannel;
  flow.tutorialFinger = tut.tutorialFinger;
  flow.homeTrans = g.menu.home.trans;
  flow.settingTrans = g.menu.setting.trans;
  flow.stageSelectTrans = g.menu.stageSelect.trans;
  flow.skinTrans = g.menu.skin.trans;
  flow.clearUI = g.clear.clearUI;
  flow.failUI = g.inGame.failUI;
  flow.maskImgHome = g.maskImgHome;
  flow.maskImgInGame = g.inGame.maskImgInGame;
  flow.maskImgStageSellect = g.maskImgStageSellect;
  flow.maskImgClear = g.maskImgClear;
  flow.maskImgFail = g.inGame.maskImgFail;
  flow.tutorialObjList = {tut.tutorialFinger,         tut.tutorialText_Bounce, tut.tutorialText_ChangeColor,
                          tut.tutorialText_Unlock,    tut.tutorialText_Laser,  g.inGame.tutorialPannel};
  flow.random = options.random;
  flow.prefs = options.prefs;

  if (DailyEntry* daily = g.menu.home.daily) {
    daily->prefs = options.prefs;
    daily->clock = options.clock;
    daily->makeJob = options.dailyMaker;
    daily->flow = &flow;
    daily->stageList = &list;
    daily->userData = &user;
    daily->pageAddress = options.pageAddress;
    daily->share = options.share ? options.share : [](const std::string& text) { eng::log::info("daily share: ", text); };
    judge.onDailyClear = [daily](int ballsLeft) { return daily->OnCleared(ballsLeft); };
    flow.onShareDaily = [daily] { daily->OnClickShare(); };
    if (g.menu.home.btnDaily) g.menu.home.btnDaily->onClick().addListener([daily] { daily->OnClick(); });
    if (g.menu.home.btnDailyEarlier)
      g.menu.home.btnDailyEarlier->onClick().addListener([daily] { daily->OnClickEarlier(); });
  }
  // Stages from codes: played from home, their refusals told on home between Play and the
  // round buttons.
  SharedStage& shared = g.flow->gameObject().AddComponent<SharedStage>();
  g.shared = &shared;
  shared.prefs = options.prefs;
  shared.flow = &flow;
  shared.mainCanvas = g.mainCanvas;
  if (g.menu.home.trans) {
    eng::GameObject& home = g.menu.home.trans->gameObject();
    shared.home = &home;
    // Narrow enough for the width a tall phone shows of the reference canvas.
    auto& band = kit::image(world, "SharedStageNote", home, {{0, -450}, {920, 128}}, nullptr,
                            eng::Color{0.05f, 0.03f, 0.2f, 0.92f});
    shared.note = &kit::text(world, "Text", band.gameObject(), {{0, 0}, {880, 120}}, "", 44, eng::Color::white());
    shared.note->setWrap(true);
    shared.note->setBestFit(true);  // the longest refusal still fits
    band.gameObject().SetActive(false);
    shared.noteBand = &band.gameObject();
  }
  if (g.menu.setting.trans) shared.covers.push_back(&g.menu.setting.trans->gameObject());
  shared.pendingCode = options.launch.stageCode;
  shared.pendingDaily = options.launch.daily;
  if (DailyEntry* daily = g.menu.home.daily)
    shared.openDaily = [daily](std::string_view date) { return daily->OpenLinked(date); };
  flow.shared = &shared;
  loader.shared = &shared;
  judge.shared = &shared;

  // The menu is where the game starts: board, launcher and aiming are off.
  b.stageRoot->SetActive(false);
  b.launcher->SetActive(false);
  aim->SetActive(false);
  return g;
}

void registerScenes(eng::World& world, const GameSceneOptions& options, std::function<void(GameScene&)> onGameBuilt) {
  world.RegisterScene(kStartupSceneName, [options](eng::World& w) {
    installSceneSystems(w, options);
    buildStartupScene(w, options);
  });
  world.RegisterScene(kGameSceneName, [options, onGameBuilt](eng::World& w) {
    GameScene g = buildGameScene(w, options);
    if (onGameBuilt) onGameBuilt(g);
  });
}

}  // namespace scene
