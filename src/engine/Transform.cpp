/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the parent chain on each call. World setters convert to local values and go through the local
 * setters, which refuse unrepresentable input and stamp a new version. setParent moves the owning
 * pointer of the object between child lists and scene roots.
 */
#include "engine/Transform.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WorldBounds.h"

namespace citydrive {
namespace {
unsigned long g_versionCounter = 0;
}

void Transform::touch() { version_ = ++g_versionCounter; }

// The newest stamp on the chain up to the root, so moving a parent changes the version of its
// descendants without visiting them. With the parent stamped 7 and the child 5 this returns 7; the
// child's next change makes it at least 8. One counter serves all transforms, which keeps stamps
// comparable.
unsigned long Transform::version() const {
    unsigned long v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

// Values the world cannot hold are refused here, the last guard before the physics: the
// transform keeps its old value and the log names the object.
void Transform::setLocalPosition(const Vec3& p) {
    if (!WorldBounds::representable(p)) {
        Log::warning(fmt::format("{}: position refused: {}", owner_.path(), WorldBounds::refusal(p)));
        return;
    }
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quat& q) {
    if (!WorldBounds::representable(q)) {
        Log::warning(fmt::format("{}: rotation refused: ({}, {}, {}, {}) is not a rotation", owner_.path(), q.w, q.x,
                                 q.y, q.z));
        return;
    }
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(const Vec3& s) {
    if (!WorldBounds::representable(s)) {
        Log::warning(fmt::format("{}: scale refused: {}", owner_.path(), WorldBounds::refusal(s)));
        return;
    }
    localScale_ = s;
    touch();
}

Mat4 Transform::localToWorld() const {
    // Applied right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

// Multiplies scales per axis and leaves rotations out, so under a rotated, unevenly scaled chain
// it is not the exact world scale.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(const Vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(const Quat& q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

// Multiplying on the right turns about the object's own axes, not the parent's.
void Transform::rotate(const Vec3& eulerDegrees) { setLocalRotation(localRotation_ * math::fromEuler(eulerDegrees)); }

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    setRotation(math::lookRotation(d, up));
}

Transform* Transform::child(std::size_t index) const {
    return index < children_.size() ? &children_[index]->transform() : nullptr;
}

int Transform::siblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == &owner_) return static_cast<int>(i);
    } else if (Scene* s = owner_.scene()) {
        for (std::size_t i = 0; i < s->roots_.size(); ++i)
            if (s->roots_[i].get() == &owner_) return static_cast<int>(i);
    }
    return 0;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// An empty path gives this transform. Each step takes the first child with the name and doesn't go
// back: if the first "Panel" has no "Button", "Panel/Button" fails even when a second "Panel" has
// one.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name() == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// The walk starts at this transform, so it counts as its own child; setParent relies on that to
// refuse parenting an object to itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return; // would make a cycle
    // World values must be read while the old parent is still linked.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();

    // Take ownership out of the old container.
    std::unique_ptr<GameObject> self;
    Scene* oldScene = owner_.scene();
    if (parent_) {
        auto& v = parent_->children_;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &owner_; });
        if (it != v.end()) {
            // The pointer is moved out before the erase, which would otherwise destroy the object
            // and this transform with it.
            self = std::move(*it);
            v.erase(it);
        }
    } else if (oldScene) {
        self = oldScene->release(owner_);
    }
    if (!self) return; // not owned by anything we know: leave it alone
    parent_ = nullptr;

    owner_.placedLast();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        // A new parent may belong to another scene, so the whole subtree takes over that scene.
        owner_.setSceneRecursive(newParent->gameObject().scene());
    } else if (oldScene) {
        oldScene->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. An axis where
        // the parent's scale is 0 takes the world value, avoiding a division by zero.
        setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        // The local values are unchanged but the world ones may not be, so the version must still
        // move on.
        touch();
    }
    const bool parentActive = parent_ ? parent_->gameObject().activeInHierarchy()
                                      : (owner_.scene() && owner_.scene()->live());
    // Runs last, once parent, scene and placement are settled, because the active state depends on
    // the new parent or, for a root, on the scene being live.
    owner_.refreshActive(parentActive);
}

} // namespace citydrive
