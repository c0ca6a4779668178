// The red notice shown while progress cannot be saved speaks the game's language, and the
// overlay that draws it has a glyph for every character of it.
#include <gtest/gtest.h>

#include <string>

#include "app/frontend/Overlay.h"
#include "platform/i18n/Translations.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"

namespace {

constexpr const char* kTitle = "PROGRESS WILL NOT BE KEPT";
constexpr const char* kWhy = "The data folder cannot be written (full, read-only or missing).";

TEST(UnsavedNotice, WithoutTranslationsItIsEnglish) {
  const frontend::UnsavedNotice notice = frontend::unsavedNotice(nullptr);
  EXPECT_EQ(notice.title, kTitle);
  EXPECT_EQ(notice.why, kWhy);
}

struct Case {
  const char* code;
  const char* title;
};

TEST(UnsavedNotice, EveryScriptIsTranslatedAndDrawnWithoutMissingGlyphs) {
  // Cyrillic from the standard fonts, the three CJK languages from the cut fallbacks.
  const Case cases[] = {{"ru", "ПРОГРЕСС НЕ СОХРАНИТСЯ"},
                        {"ja", "進行状況は保存されません"},
                        {"zh_CN", "进度将不会保存"},
                        {"ko", "진행 상황이 저장되지 않습니다"}};
  eng::FontSet fonts;
  frontend::Overlay overlay(fonts);
  for (const Case& c : cases) {
    eng::i18n::Translations tr;
    ASSERT_TRUE(tr.use(c.code)) << c.code;
    fonts.follow(tr);
    const frontend::UnsavedNotice notice = frontend::unsavedNotice(&tr);
    EXPECT_EQ(notice.title, c.title);
    EXPECT_NE(notice.why, kWhy) << c.code;
    EXPECT_TRUE(fonts.covers(notice.title, eng::FontStyle::Bold)) << c.code;
    EXPECT_TRUE(fonts.covers(notice.why, eng::FontStyle::Normal)) << c.code;
    eng::DrawList list;
    list.screen = {390, 844};
    EXPECT_GT(overlay.text(list, notice.title, 0, 0, 18, eng::Color::white(), eng::FontStyle::Bold), 0) << c.code;
    EXPECT_FALSE(list.commands.empty()) << c.code;
  }
}

}  // namespace
