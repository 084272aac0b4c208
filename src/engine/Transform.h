#pragma once
// Position, rotation and scale of an object, local to its parent, and the parent/child
// hierarchy (children ordered; the child index is the order). World values are derived
// from the parent chain on demand.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace citydrive {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::fromEuler(degrees)); }
    void setLocalScale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(math::fromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& delta) { setPosition(position() + delta); }
    void rotate(const Vec3& eulerDegrees); // about local axes
    void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));
    void lookAt(const Transform& target) { lookAt(target.position()); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const;
    int siblingIndex() const;
    Transform* root();
    // Finds a descendant by a relative path of names ("Panel/Button").
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    // Moves this object under `newParent` (nullptr: to the scene root). With worldPositionStays
    // the world pose is kept, otherwise the local one.
    void setParent(Transform* newParent, bool worldPositionStays = true);

    // Bumped on every change of this transform or of an ancestor (cache key for renderers/physics).
    unsigned long version() const;
    // Bumped on every change of this transform itself (not of its ancestors).
    unsigned long ownVersion() const { return version_; }

private:
    friend class GameObject;
    friend class Scene;
    friend struct WorldInternals;
    void touch();

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    unsigned long version_ = 0;
};

} // namespace citydrive
