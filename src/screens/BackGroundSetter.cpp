/*
 * Puts a chapter's picture on the renderer that Awake looks up, and throws when either is missing.
 */
#include "screens/BackGroundSetter.h"

#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void BackGroundSetter::Awake() { thisSprite = gameObject().GetComponent<eng::SpriteRenderer>(); }

void BackGroundSetter::SetSprite(int chapter) {
  if (chapter < 0 || static_cast<size_t>(chapter) >= chpaterBGSpriteList.size())
    throw std::out_of_range("BackGroundSetter: no background picture for chapter " + std::to_string(chapter));
  // Also reached when SetSprite runs before Awake, since thisSprite is still null then.
  if (!thisSprite) throw std::logic_error("BackGroundSetter: no SpriteRenderer on its object");
  thisSprite->setSprite(chpaterBGSpriteList[static_cast<size_t>(chapter)]);
}
