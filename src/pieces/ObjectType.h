// ObjectType: the kind marker every placeable piece carries, fixed on its template. The editor
// reads it to know which kind of piece a child of its root is.
#pragma once
#include "core/objType.h"
#include "platform/engine/Component.h"

class ObjectType : public eng::Component {
 public:
  ObjectType() = default;
  explicit ObjectType(objType type) : thisType(type) {}

  objType thisType = objType::star;
};
