// ClearUI: the clear screen over the board. A grade caption that throbs and rises, a backdrop
// that fades in, then the grade stars, spotlights for a top grade and the clear particles; the
// group with the coins earned and the buttons rises from below after one second. The judge
// activates this screen's object and calls ClearStage; the screen flow hides it again.
#pragma once
#include "platform/engine/Component.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class SpotLightEffect;
class StarEffecter;
class StageLoader;

class ClearUI : public eng::Component {
 public:
  static constexpr int kLastNextStage = 78;     // clearing beyond this offers no next stage
  static constexpr float kGroupHiddenY = -1450;  // below the visible area
  static constexpr float kGroupRaiseDelay = 1.0f;
  static constexpr float kGroupRaiseTime = 0.2f;
  static constexpr float kBackdropFadeTime = 0.3f;
  static constexpr int kBackdropAlpha = 180;  // on the 0..255 scale

  // Set in the scene, in the game's declaration order. Every one may be missing (a bare clear
  // screen in a headless board still takes the judge's call).
  eng::GameObject* inputManager = nullptr;
  eng::Image* backGround = nullptr;  // its red, green and blue are the scene's; code sets alpha
  eng::Text* gradeText = nullptr;
  SpotLightEffect* spotLightEffect = nullptr;
  StarEffecter* starEffecter = nullptr;
  eng::GameObject* btnRetry = nullptr;
  eng::RectTransform* btnGroup = nullptr;  // first child: the coin text
  StageLoader* loader = nullptr;           // StageNum: the stage just cleared
  eng::Button* nextBtn = nullptr;          // first child: the caption

  // Fills and starts the screen: remainBallCount is the grade, getCoinCount the star gain.
  void ClearStage(int remainBallCount, int getCoinCount);

  static const char* GradeCaption(int grade);

 private:
  void SetNextButton();
  void SetButtonGroup(int getCoin);
  void TextEffect();
  void FadeInBackdrop(int grade);
  void playEffect(int grade);
};
