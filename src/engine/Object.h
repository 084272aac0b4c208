#pragma once
// Base of everything a scene holds (objects and components). Each one owns a life token;
// Ref<T> holds the token, so a reference to something destroyed reads as empty instead of
// dangling. A destroyed object stays readable until the end of the frame it was destroyed in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <string>

#include "engine/ObjectPool.h"

namespace citydrive {

class Object;

struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->object = nullptr; }

    // Objects and components are kept with others of their size (engine/ObjectPool.h).
    static void* operator new(std::size_t size) { return object_pool::allocate(size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size) noexcept { object_pool::release(p, size); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // Unique for the run; handy for logs and maps.
    std::uintptr_t instanceId() const { return reinterpret_cast<std::uintptr_t>(token_.get()); }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : token_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_ && token_->object ? static_cast<T*>(token_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { token_.reset(); }

private:
    std::shared_ptr<LifeToken> token_;
};

} // namespace citydrive
