#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace nif {

class NifStream;

// Run-time type of a block class: its exact block type name and its parent.
class Type {
public:
    constexpr Type(const char* name, const Type* parent) : name_(name), parent_(parent) {}
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const char* Name() const { return name_; }
    const Type* Parent() const { return parent_; }

    // True when this is `other` or derives from it.
    bool IsDerivedFrom(const Type& other) const
    {
        for (const Type* t = this; t != nullptr; t = t->parent_)
            if (t == &other)
                return true;
        return false;
    }

private:
    const char* name_;
    const Type* parent_;
};

// Strong handle to a block; empty means no object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : p_(other.Shared()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) : p_(std::move(other).Shared()) {}

    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    T* get() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }

    const std::shared_ptr<T>& Shared() const& { return p_; }
    std::shared_ptr<T> Shared() && { return std::move(p_); }

    template <class U>
    bool operator==(const Ref<U>& other) const { return Address() == other.Address(); }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

    // Address of the object, for comparisons across handle types.
    const void* Address() const { return Base(p_.get()); }

private:
    static const void* Base(const T* p);
    std::shared_ptr<T> p_;
};

// Link that does not keep its object alive and becomes empty when it dies.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Weak(const Ref<U>& r) : w_(std::shared_ptr<T>(r.Shared())) {}

    Ref<T> Lock() const { return Ref<T>(w_.lock()); }
    void Reset() { w_.reset(); }

private:
    std::weak_ptr<T> w_;
};

// Base of every block class. Blocks are always held by Ref (create them with
// Make<T>()), so that weak links to them work.
class NiObject : public std::enable_shared_from_this<NiObject> {
public:
    static const Type TYPE;

    NiObject() = default;
    NiObject(const NiObject&) : std::enable_shared_from_this<NiObject>() {}
    NiObject& operator=(const NiObject&) { return *this; }
    virtual ~NiObject() = default;

    virtual const Type& GetType() const { return TYPE; }
    // Exact block type name, e.g. "NiTriShape".
    virtual std::string GetTypeName() const { return GetType().Name(); }
    bool IsDerivedType(const Type& type) const { return GetType().IsDerivedFrom(type); }
    bool IsSameType(const Type& type) const { return &GetType() == &type; }

    // Moves the fields in file order: reads, writes or lists links, as the
    // stream's mode says. Derived classes call their parent's Sync first.
    virtual void Sync(NifStream& s);

    // Called once every link of the file is resolved.
    virtual void AfterRead() {}

private:
    friend class NifStream;
    // 32-bit `bool` fields of a 4.0.0.2 file that held a true value other
    // than 1 (old exporters left other bytes in them), by their order in the
    // block; a 4.0.0.2 write gives them back while they are still true.
    std::vector<std::pair<uint32_t, uint32_t>> rawBools_;
};

template <class T>
const void* Ref<T>::Base(const T* p)
{
    if constexpr (std::is_base_of_v<NiObject, T>)
        return static_cast<const NiObject*>(p);
    else
        return p;
}

template <class T, class... Args>
Ref<T> Make(Args&&... args)
{
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// The object when it is a T or derives from T; else (and for an empty
// handle) an empty handle.
template <class T, class U>
Ref<T> DynamicCast(const Ref<U>& r)
{
    if (!r || !r->IsDerivedType(T::TYPE))
        return Ref<T>();
    std::shared_ptr<NiObject> base = r.Shared();
    return Ref<T>(std::static_pointer_cast<T>(std::move(base)));
}

// True when the handle holds a T or a class derived from it.
template <class T, class U>
bool IsA(const Ref<U>& r)
{
    return r && r->IsDerivedType(T::TYPE);
}

} // namespace nif

template <class T>
struct std::hash<nif::Ref<T>> {
    size_t operator()(const nif::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.Address()); }
};

// Declares a block class's run-time type inside its class body.
#define NIF_DECLARE_TYPE(Class)                                                  \
public:                                                                          \
    static const ::nif::Type TYPE;                                               \
    const ::nif::Type& GetType() const override { return TYPE; }                 \
                                                                                 \
private:
