/*
 * Implements the out-of-line parts of NifStream, one object that reads, writes or collects
 * depending on its mode, so each block's Sync states its layout once for all three. Collect mode
 * moves no bytes and instead reports table strings and strong links to a visitor. Errors go
 * through Fail, which prefixes the file name, the current block and, when reading, the byte
 * offset, then throws NifError. Fixed strings need the string table (read) or string index (write)
 * set from outside, and links need the block-index map. Read links are not resolved in place but
 * queued in pending_ with their slot and assign function.
 */
#include "nif/NifStream.h"

#include <cstdio>

namespace nif {

namespace {

// Formats as lowercase hex with a 0x prefix; 32 bytes holds any 64-bit value, which needs at most
// 19 characters.
std::string Hex(size_t value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%zx", value);
    return buffer;
}

} // namespace

// Builds messages such as "a.nif: block 3 (NiNode) at offset 0x1a: what"; with no file name, no
// block and write mode it is just "<memory>: what".
void NifStream::Fail(const std::string& what) const
{
    std::string message = fileName_.empty() ? std::string("<memory>") : fileName_;
    message += ": ";
    if (block_ >= 0) {
        message += "block " + std::to_string(block_);
        if (!blockType_.empty())
            message += " (" + blockType_ + ")";
    }
    // Without a block the offset follows ": " directly, so it takes no leading space.
    if (mode_ == StreamMode::Read)
        message += std::string(block_ >= 0 ? " at offset " : "at offset ") + Hex(pos_);
    // The separator is added only when a block or an offset was appended after the file name.
    if (block_ >= 0 || mode_ == StreamMode::Read)
        message += ": ";
    message += what;
    throw NifError(message);
}

// A limit below the full size means a block's declared size set the bound, so the block is blamed;
// otherwise the data itself ran out.
void NifStream::FailShort(size_t bytes) const
{
    const size_t left = limit_ - pos_;
    if (limit_ < size_)
        Fail("reads past the end of the block: " + std::to_string(bytes) + " bytes needed, " + std::to_string(left)
             + " left of its declared size");
    Fail("the file ends too early: " + std::to_string(bytes) + " bytes needed, " + std::to_string(left) + " left");
}

void NifStream::FailCount(size_t have, size_t count, const char* what) const
{
    Fail(std::string(what) + " has " + std::to_string(have) + " entries where " + std::to_string(count)
         + " are expected");
}

// Compares by division rather than count * size so a huge count cannot overflow. Example: count
// 1000, size 4, 100 bytes left gives 1000 > 25, which fails. A size of 0 is treated as 1 to avoid
// dividing by zero.
void NifStream::CheckCount(size_t count, size_t minElementSize, const char* what)
{
    if (minElementSize == 0)
        minElementSize = 1;
    if (count > Remaining() / minElementSize)
        Fail(std::string("count ") + std::to_string(count) + " of " + what + " needs at least "
             + std::to_string(static_cast<unsigned long long>(count) * minElementSize) + " bytes, but only "
             + std::to_string(Remaining()) + " are left");
}

// Elements go column by column: m[0][0], m[1][0], then m[0][1], m[1][1]. The 3x3 and 4x4 loops
// keep the same order.
void NifStream::Sync(Matrix22& m)
{
    Sync(m.m[0][0]);
    Sync(m.m[1][0]);
    Sync(m.m[0][1]);
    Sync(m.m[1][1]);
}

void NifStream::Sync(Matrix33& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Sync(m.m[r][c]);
}

void NifStream::Sync(Matrix44& m)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            Sync(m.m[r][c]);
}

void NifStream::SyncBool(bool& value)
{
    if (version_ <= V4_0_0_2) {
        const uint32_t ordinal = boolOrdinal_++;
        uint32_t v = value ? 1 : 0;
        if (mode_ == StreamMode::Write && value && object_ != nullptr)
            for (const auto& [index, raw] : object_->rawBools_)
                if (index == ordinal)
                    v = raw;
        Sync(v);
        if (mode_ == StreamMode::Read && v > 1 && object_ != nullptr)
            object_->rawBools_.emplace_back(ordinal, v);
        value = v != 0;
    } else {
        uint8_t v = value ? 1 : 0;
        Sync(v);
        value = v != 0;
    }
}

// Reads a length of type Length, checks with Need that many bytes remain, then copies them.
// Collect mode does nothing, since these inline strings are not table strings.
template <class Length>
void NifStream::SyncPrefixedString(std::string& text)
{
    switch (mode_) {
    case StreamMode::Read: {
        Length length = 0;
        Sync(length);
        Need(length);
        text.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        break;
    }
    case StreamMode::Write: {
        Length length = CountOf<Length>(text, "a text");
        Sync(length);
        Raw(text.data(), text.size());
        break;
    }
    case StreamMode::Collect:
        break;
    }
}

void NifStream::SyncSizedString(std::string& text)
{
    SyncPrefixedString<uint32_t>(text);
}

void NifStream::SyncSizedString16(std::string& text)
{
    SyncPrefixedString<uint16_t>(text);
}

void NifStream::SyncString(std::string& text)
{
    if (version_ >= V20_1_0_1)
        SyncFixedString(text);
    else
        SyncSizedString(text);
}

// 0xFFFFFFFF stands for the empty string in both directions, and Collect reports only non-empty
// strings to the visitor.
void NifStream::SyncFixedString(std::string& text)
{
    constexpr uint32_t kNone = 0xFFFFFFFF;
    switch (mode_) {
    case StreamMode::Read: {
        uint32_t index = 0;
        Sync(index);
        if (index == kNone) {
            text.clear();
        } else if (stringTable_ == nullptr || index >= stringTable_->size()) {
            // Steps back over the index just read so the error reports the offset where the index
            // starts.
            pos_ -= 4;
            Fail("string index " + std::to_string(index) + " is out of range (the file has "
                 + std::to_string(stringTable_ ? stringTable_->size() : 0) + " strings)");
        } else {
            text = (*stringTable_)[index];
        }
        break;
    }
    case StreamMode::Write: {
        uint32_t index = kNone;
        if (!text.empty()) {
            if (stringIndex_ == nullptr)
                Fail("the text '" + text + "' is missing from the string table");
            auto it = stringIndex_->find(text);
            if (it == stringIndex_->end())
                Fail("the text '" + text + "' is missing from the string table");
            index = it->second;
        }
        Sync(index);
        break;
    }
    case StreamMode::Collect:
        if (!text.empty() && visitor_ != nullptr)
            visitor_->OnString(text);
        break;
    }
}

// A stored -1 is a null link. Reading queues each other index with the expected type, block number
// and offset for later resolution and error messages. Writing looks the target up in blockIndex_:
// a strong link to an unwritten block fails, while a weak one is written as -1. Collect visits
// only strong links.
void NifStream::SyncLink(void* slot, NiObject* current, const Type& expected, AssignFn assign, bool weak)
{
    switch (mode_) {
    case StreamMode::Read: {
        const size_t offset = pos_;
        int32_t index = -1;
        Sync(index);
        if (index != -1)
            pending_.push_back({slot, index, &expected, assign, static_cast<uint32_t>(block_), offset, weak});
        break;
    }
    case StreamMode::Write: {
        int32_t index = -1;
        if (current != nullptr && blockIndex_ != nullptr) {
            auto it = blockIndex_->find(current);
            if (it != blockIndex_->end())
                index = it->second;
        }
        if (current != nullptr && index == -1 && !weak)
            Fail("links to a " + current->GetTypeName() + " block that is not written");
        Sync(index);
        break;
    }
    case StreamMode::Collect:
        if (current != nullptr && !weak && visitor_ != nullptr)
            visitor_->OnLink(*current);
        break;
    }
}

} // namespace nif
