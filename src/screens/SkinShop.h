// SkinShop: the skin panel's cards. Tapping an owned card wears that skin; tapping a locked one
// the player can afford opens a confirm card (the skin, its price, BUY and CANCEL); tapping one
// out of reach shakes it and says how many coins are missing, and takes nothing. The coins and
// the owned skins are the progress store's (UserData); this panel only shows them and asks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Picture.h"
#include "platform/tween/Tweens.h"
#include "progress/SkinStatusView.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class UserData;

class SkinShop : public eng::Component, public SkinStatusView {
 public:
  // The translators' context of the skins' names (the words alone are ambiguous: "STAR").
  static constexpr const char* kSkinNameContext = "ball skin";
  static constexpr float kShakeTime = 0.36f;    // a refused card's shake
  static constexpr float kShakeDistance = 22;   // canvas units either side
  static constexpr float kShortfallTime = 2.0f; // how long the missing coins are shown
  static constexpr float kPopTime = 0.25f;      // the confirm card opening, a bought card's pop

  // One card's parts, set in the scene.
  struct Card {
    eng::Button* btn = nullptr;
    eng::RectTransform* trans = nullptr;
    eng::Image* plate = nullptr;      // the card's own face
    eng::Text* name = nullptr;
    eng::Text* caption = nullptr;     // "IN USE" or "USE", shown on owned cards
    eng::Text* price = nullptr;       // under lock
    eng::Image* coin = nullptr;       // beside the price, faded with it
    eng::GameObject* lock = nullptr;  // the lock and the price, shown on locked cards
    eng::GameObject* frame = nullptr; // shown behind the card in use
  };
  // Colours of a card, set in the scene.
  struct CardLook {
    eng::Color plate;
    eng::Color name;
    eng::Color caption;  // of the caption or the price
  };

  // Set in the scene.
  UserData* userData = nullptr;
  std::vector<int32_t> prices;         // by skin
  std::vector<std::string> names;      // by skin
  std::vector<eng::PicturePtr> faces;  // by skin; nullptr: the plain ball
  std::vector<Card> cards;             // by skin
  CardLook ownedLook, lockedLook, shortLook;  // shortLook: a locked card out of reach
  eng::GameObject* confirmCard = nullptr;     // hidden until a locked card is tapped
  eng::RectTransform* confirmBox = nullptr;   // the card itself, popped open
  eng::Text* confirmName = nullptr;
  eng::Image* confirmFace = nullptr;
  eng::Text* confirmPrice = nullptr;
  eng::Text* confirmWallet = nullptr;
  eng::Text* hintText = nullptr;       // the line under the cards; shows the coins missing
  std::string hintIdle;                // what it says otherwise
  eng::Color hintIdleColor, hintShortColor;
  eng::Image* homeBallFace = nullptr;  // the home screen's ball wears the skin too

  int offeredSkin = -1;  // the skin on the confirm card, -1 while it is closed

  void ShowSkins() override;
  void OnClickSkin(int skin);
  void OnClickBuy();
  void OnClickCancel();
  // Coins still needed for skin; 0 when it is owned or affordable.
  int32_t Shortfall(int skin) const;

  void OnDisable() override;

 private:
  void ShowCard(int skin);
  void Offer(int skin);
  void CloseOffer();
  void Refuse(int skin);
  void Pop(eng::RectTransform* rect);
  void Feedback(bool success, const char* sound) const;

  std::vector<eng::Sequence> shakes_;
  eng::Sequence hintReset_;
};
