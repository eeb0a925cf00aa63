#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "nif/NiObject.h"
#include "nif/NifError.h"
#include "nif/Types.h"
#include "nif/Version.h"

static_assert(std::endian::native == std::endian::little, "the file layout is copied as little-endian memory");

namespace nif {

enum class StreamMode {
    Read,    // fields are filled from the file
    Write,   // fields are written to the file
    Collect, // strong links and strings are reported to a visitor; nothing moves
};

// Receives what a block's Sync passes in Collect mode.
class CollectVisitor {
public:
    virtual ~CollectVisitor() = default;
    virtual void OnLink(NiObject& target) = 0;
    virtual void OnString(const std::string& text) = 0;
};

// Types whose file layout is their memory layout.
template <class T>
inline constexpr bool IsRawValue = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
template <> inline constexpr bool IsRawValue<Vector3> = true;
template <> inline constexpr bool IsRawValue<Vector4> = true;
template <> inline constexpr bool IsRawValue<TexCoord> = true;
template <> inline constexpr bool IsRawValue<Triangle> = true;
template <> inline constexpr bool IsRawValue<Color3> = true;
template <> inline constexpr bool IsRawValue<Color4> = true;
template <> inline constexpr bool IsRawValue<ByteColor4> = true;
template <> inline constexpr bool IsRawValue<Quaternion> = true;
template <> inline constexpr bool IsRawValue<TBC> = true;
template <> inline constexpr bool IsRawValue<NiPlane> = true;

// Smallest number of file bytes one element can take; used to refuse counts
// that the rest of the file cannot hold before anything is allocated. A struct
// may state its own as `static constexpr size_t kMinFileSize`.
template <class T>
constexpr size_t MinFileSize()
{
    if constexpr (IsRawValue<T>)
        return sizeof(T);
    else if constexpr (requires { T::kMinFileSize; })
        return T::kMinFileSize;
    else
        return 1;
}

// Unaligned access to a field of a packed element, for SyncPacked.
template <class F>
inline void LoadPacked(const uint8_t* p, F& field)
{
    std::memcpy(&field, p, sizeof(F));
}
template <class F>
inline void StorePacked(uint8_t* p, const F& field)
{
    std::memcpy(p, &field, sizeof(F));
}

// The one stream every block's Sync runs against: it reads, writes or
// collects links, as its mode says, for one file version.
class NifStream {
public:
    using AssignFn = void (*)(void* slot, NiObject* target);

    // A link read from the file, resolved after the last block.
    struct PendingLink {
        void* slot;
        int32_t index;
        const Type* expected;
        AssignFn assign;
        uint32_t block;
        size_t offset;
        bool weak;
    };

    NifStream(StreamMode mode, uint32_t version, uint32_t userVersion, uint32_t bsVersion)
        : mode_(mode), version_(version), userVersion_(userVersion), bsVersion_(bsVersion) {}

    StreamMode Mode() const { return mode_; }
    bool IsReading() const { return mode_ == StreamMode::Read; }
    bool IsWriting() const { return mode_ == StreamMode::Write; }
    bool IsCollecting() const { return mode_ == StreamMode::Collect; }

    uint32_t Version() const { return version_; }
    uint32_t UserVersion() const { return userVersion_; }
    // Bethesda stream version ("BS Version", user version 2); 0 when absent.
    uint32_t BSVersion() const { return bsVersion_; }

    // ---- plain values -------------------------------------------------------

    template <class T>
        requires IsRawValue<T>
    void Sync(T& value) { Raw(&value, sizeof(T)); }

    void Sync(Matrix22& m);
    void Sync(Matrix33& m);
    void Sync(Matrix44& m);

    // Structs with their own `void Sync(NifStream&)`.
    template <class T>
        requires requires(T& t, NifStream& s) { t.Sync(s); }
    void Sync(T& value) { value.Sync(*this); }

    // `bool`: 32 bits up to 4.0.0.2, 8 bits from 4.1.0.1 on.
    void SyncBool(bool& value);

    // `string` and `FilePath`: a sized string up to 20.0.0.5, an index into
    // the header's string table from 20.1.0.1 on, the version whose header
    // first holds that table. (nif.xml's `string` gives the index only from
    // 20.1.0.3, but its header and `ControlledBlock` use the table from
    // 20.1.0.1; the library reads neither version.)
    void SyncString(std::string& text);
    // `SizedString`: uint32 length and the bytes.
    void SyncSizedString(std::string& text);
    // `SizedString16`: uint16 length and the bytes.
    void SyncSizedString16(std::string& text);
    // `NiFixedString`: always an index into the header's string table.
    void SyncFixedString(std::string& text);

    // `Ref`: a strong link (index of the block, -1 for none).
    template <class T>
    void Sync(Ref<T>& link)
    {
        SyncLink(&link, link.get(), T::TYPE, &AssignRef<T>, false);
    }

    // `Ptr`: a weak link; it is written as -1 when its block is not written.
    template <class T>
    void Sync(Weak<T>& link)
    {
        if (mode_ == StreamMode::Collect)
            return;
        Ref<T> target = mode_ == StreamMode::Write ? link.Lock() : Ref<T>();
        SyncLink(&link, target.get(), T::TYPE, &AssignWeak<T>, true);
    }

    // ---- arrays -------------------------------------------------------------

    // Count of a container as the file stores it; in Write mode the container
    // must fit the count type.
    template <class C, class V>
    C CountOf(const V& container, const char* what)
    {
        return CountOfSize<C>(container.size(), what);
    }

    // A count as the file stores it, from a size.
    template <class C>
    C CountOfSize(size_t size, const char* what)
    {
        if (mode_ != StreamMode::Read && size > std::numeric_limits<C>::max())
            Fail(std::string(what) + " has " + std::to_string(size) + " entries, more than the file can hold ("
                 + std::to_string(std::numeric_limits<C>::max()) + ")");
        return static_cast<C>(size);
    }

    // An array whose count was synced before; in Write mode the array must
    // hold exactly `count` entries.
    template <class T>
    void SyncArray(std::vector<T>& v, size_t count, const char* what)
    {
        if (!BeginArray(v, count, MinFileSize<T>(), what))
            return;
        if constexpr (IsRawValue<T>) {
            Raw(v.data(), count * sizeof(T));
        } else {
            for (T& item : v)
                Sync(item);
        }
    }

    template <class T>
    void SyncArray(std::vector<Ref<T>>& v, size_t count, const char* what)
    {
        if (!BeginArray(v, count, 4, what))
            return;
        for (Ref<T>& item : v)
            Sync(item);
    }

    template <class T>
    void SyncArray(std::vector<Weak<T>>& v, size_t count, const char* what)
    {
        if (!BeginArray(v, count, 4, what))
            return;
        for (Weak<T>& item : v)
            Sync(item);
    }

    // An array whose elements move through `fn(stream, element)`.
    template <class T, class Fn>
    void SyncArray(std::vector<T>& v, size_t count, size_t minElementSize, const char* what, Fn&& fn)
    {
        if (!BeginArray(v, count, minElementSize, what, true))
            return;
        for (T& item : v)
            fn(*this, item);
    }

    // An array whose elements the file packs into `fileSize` bytes each,
    // unlike their memory layout: one bounds check and a tight loop instead
    // of a stream call per field. `decode(const uint8_t*, T&)` and
    // `encode(const T&, uint8_t*)` move one element (see LoadPacked).
    template <class T, class Decode, class Encode>
    void SyncPacked(std::vector<T>& v, size_t count, size_t fileSize, const char* what, Decode&& decode,
                    Encode&& encode)
    {
        switch (mode_) {
        case StreamMode::Read: {
            CheckCount(count, fileSize, what);
            const uint8_t* p = data_ + pos_;
            pos_ += count * fileSize;
            v.clear();
            v.resize(count);
            for (T& item : v) {
                decode(p, item);
                p += fileSize;
            }
            break;
        }
        case StreamMode::Write: {
            if (v.size() != count)
                FailCount(v.size(), count, what);
            const size_t start = out_->size();
            out_->resize(start + count * fileSize);
            uint8_t* p = out_->data() + start;
            for (const T& item : v) {
                encode(item, p);
                p += fileSize;
            }
            break;
        }
        case StreamMode::Collect:
            break;
        }
    }

    // A count of type C followed directly by its array.
    template <class C, class T>
    void SyncCounted(std::vector<T>& v, const char* what)
    {
        C count = CountOf<C>(v, what);
        Sync(count);
        SyncArray(v, count, what);
    }

    // A count of type C followed directly by its array, each element moving
    // through `fn(stream, element)`.
    template <class C, class T, class Fn>
    void SyncCounted(std::vector<T>& v, size_t minElementSize, const char* what, Fn&& fn)
    {
        C count = CountOf<C>(v, what);
        Sync(count);
        SyncArray(v, count, minElementSize, what, std::forward<Fn>(fn));
    }

    // ---- reading helpers ----------------------------------------------------

    // Bytes left before the end of the current block (or of the file).
    size_t Remaining() const { return limit_ - pos_; }
    // Offset in the file of the next byte read.
    size_t Offset() const { return pos_; }
    // Throws unless `bytes` more bytes can be read.
    void Need(size_t bytes)
    {
        if (bytes > limit_ - pos_)
            FailShort(bytes);
    }
    // Throws a NifError that names the file, the block and `what`.
    [[noreturn]] void Fail(const std::string& what) const;
    // Throws unless `count` elements of at least `minElementSize` bytes each
    // fit in the bytes left.
    void CheckCount(size_t count, size_t minElementSize, const char* what);

    // ---- set-up by the reader and writer ------------------------------------

    void SetInput(const uint8_t* data, size_t size)
    {
        data_ = data;
        size_ = size;
        pos_ = 0;
        limit_ = size;
    }
    void SetLimit(size_t end) { limit_ = end; }
    void Seek(size_t pos) { pos_ = pos; }
    void SetOutput(std::vector<uint8_t>* out) { out_ = out; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& FileName() const { return fileName_; }
    void SetBlock(int64_t index, std::string typeName)
    {
        block_ = index;
        blockType_ = std::move(typeName);
    }
    // The block whose Sync runs next, for what a block keeps of its file
    // beyond its fields.
    void SetObject(NiObject* object)
    {
        object_ = object;
        boolOrdinal_ = 0;
    }
    void SetStringTable(const std::vector<std::string>* table) { stringTable_ = table; }
    void SetStringIndex(const std::unordered_map<std::string, uint32_t>* index) { stringIndex_ = index; }
    void SetBlockIndex(const std::unordered_map<const NiObject*, int32_t>* index) { blockIndex_ = index; }
    void SetVisitor(CollectVisitor* visitor) { visitor_ = visitor; }
    std::vector<PendingLink>& PendingLinks() { return pending_; }

    // Raw bytes in or out.
    void Raw(void* p, size_t n)
    {
        switch (mode_) {
        case StreamMode::Read:
            Need(n);
            if (n != 0)
                std::memcpy(p, data_ + pos_, n);
            pos_ += n;
            break;
        case StreamMode::Write:
            if (n != 0)
                out_->insert(out_->end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
            break;
        case StreamMode::Collect:
            break;
        }
    }

private:
    // A string behind a length of type `Length`.
    template <class Length>
    void SyncPrefixedString(std::string& text);

    template <class T>
    static void AssignRef(void* slot, NiObject* target)
    {
        *static_cast<Ref<T>*>(slot) = Ref<T>(std::static_pointer_cast<T>(target->shared_from_this()));
    }
    template <class T>
    static void AssignWeak(void* slot, NiObject* target)
    {
        *static_cast<Weak<T>*>(slot) = Weak<T>(Ref<T>(std::static_pointer_cast<T>(target->shared_from_this())));
    }

    void SyncLink(void* slot, NiObject* current, const Type& expected, AssignFn assign, bool weak);

    template <class V>
    bool BeginArray(V& v, size_t count, size_t minElementSize, const char* what, bool always = false)
    {
        switch (mode_) {
        case StreamMode::Read:
            CheckCount(count, minElementSize, what);
            v.clear();
            v.resize(count);
            return count != 0;
        case StreamMode::Write:
            if (v.size() != count)
                FailCount(v.size(), count, what);
            return count != 0;
        case StreamMode::Collect:
            return always || !IsRawValue<typename V::value_type>;
        }
        return false;
    }

    [[noreturn]] void FailShort(size_t bytes) const;
    [[noreturn]] void FailCount(size_t have, size_t count, const char* what) const;

    StreamMode mode_;
    uint32_t version_;
    uint32_t userVersion_;
    uint32_t bsVersion_;

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t limit_ = 0;
    std::vector<uint8_t>* out_ = nullptr;

    std::string fileName_;
    int64_t block_ = -1;
    std::string blockType_;

    const std::vector<std::string>* stringTable_ = nullptr;
    const std::unordered_map<std::string, uint32_t>* stringIndex_ = nullptr;
    const std::unordered_map<const NiObject*, int32_t>* blockIndex_ = nullptr;
    CollectVisitor* visitor_ = nullptr;
    NiObject* object_ = nullptr;
    uint32_t boolOrdinal_ = 0;
    std::vector<PendingLink> pending_;
};

} // namespace nif
