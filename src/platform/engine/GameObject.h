// GameObject: a named node of the scene tree with a transform and components.
// The World owns root objects; every object owns its children and its components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace eng {

class World;

// Layer 2 is the one ray casts ignore (see physics).
constexpr int kLayerDefault = 0;
constexpr int kLayerIgnoreRaycast = 2;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  // A view: a literal tag is compared in place, never copied into a string first.
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Runs Awake at once when the object is active (and no build batch is open), else on first
  // activation; OnEnable follows when active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    ref.fixedUpdates_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->isDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroy has been requested: the object gets no further calls and goes at the frame's end.
  bool isDestroyed() const { return destroyed_; }
  // Expires when the object is destroyed; tweens and routines hold one to end quietly.
  std::weak_ptr<void> lifetime() const { return life_; }

 private:
  friend class World;
  friend class Transform;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c);
  bool isLinkedRoot() const;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = kLayerDefault;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the World when linked into the tree
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace eng
