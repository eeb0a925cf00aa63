#pragma once

#include <cstdint>
#include <vector>

#include "nif/NiObject.h"
#include "nif/NifStream.h"

namespace nif {

// What every block of a type the library does not read offers: its type
// name and its bytes as read. Such a block is a leaf (its links are unknown)
// and can never be written.
class OpaqueData {
public:
    virtual ~OpaqueData() = default;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

protected:
    std::vector<uint8_t> bytes_;
};

// A block of type `type` kept as bytes; its class is that of its nearest
// ancestor the library knows, so links to it keep their checks and casts.
template <class Base>
class Opaque final : public Base, public OpaqueData {
public:
    explicit Opaque(const Type* type) : type_(type) {}

    const Type& GetType() const override { return *type_; }

    // Only reads: the writer refuses such a block before its Sync runs.
    void Sync(NifStream& s) override
    {
        if (s.IsReading()) {
            bytes_.resize(s.Remaining());
            s.Raw(bytes_.data(), bytes_.size());
        }
    }

    void AfterRead() override {}

private:
    const Type* type_;
};

// The opaque part of a block, or nullptr for a block the library reads.
inline const OpaqueData* AsOpaque(const NiObject& object)
{
    return dynamic_cast<const OpaqueData*>(&object);
}

} // namespace nif
