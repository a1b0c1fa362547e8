// Handles to objects and components that read as empty once the target is destroyed.
#pragma once

#include <cstddef>
#include <memory>

namespace dalawa::rt {

// Base of everything a Ref can point at: owns the token whose expiry tells handles the target is gone.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}  // a copy is a new target
    Lifetime& operator=(const Lifetime&) { return *this; }
    virtual ~Lifetime() = default;
    std::weak_ptr<const void> lifetimeToken() const { return token_; }

protected:
    // Called by the owner when the target is freed; every Ref to it reads as empty afterwards.
    void expireHandles() { token_.reset(); }

private:
    std::shared_ptr<const void> token_;
};

// A non-owning handle. get() is nullptr when nothing was set or the target was destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->lifetimeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.rawUnchecked()), life_(o.token()) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

    // For conversions between handle types; not for use by components.
    T* rawUnchecked() const { return ptr_; }
    const std::weak_ptr<const void>& token() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace dalawa::rt
