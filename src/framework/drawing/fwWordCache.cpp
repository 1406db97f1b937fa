#include "framework/drawing/fwWordCache.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace fw::drawing {

// Units --------------------------------------------------------------------------------------------

TWordShape::TWordShape(int keyLength, int length, int glyphCount, bool offsets, bool oneGlyphEach)
    : Length(length), GlyphCount(glyphCount), FOffsets(offsets), FOneGlyphEach(oneGlyphEach), FKeyLength(keyLength)
{
}

TWordShapeRef TWordShape::Make(std::string_view key, int length, int glyphCount, bool offsets, bool oneGlyphEach)
{
    static_assert(sizeof(PangoGlyph) == sizeof(int) && alignof(TWordShape) >= alignof(int));
    static_assert(sizeof(TWordShape) == 6 * sizeof(int), "the flags share a byte of the header");
    // An id, the two offsets, and the advance and the cluster, which one glyph for each unit takes from the
    // edges.
    const std::size_t perGlyph = 1 + (offsets ? 2 : 0) + (oneGlyphEach ? 0 : 2);
    const std::size_t size = sizeof(TWordShape) + std::size_t(EdgesAt(int(key.size())))
        + (std::size_t(length) + 1 + perGlyph * std::size_t(glyphCount)) * sizeof(int);
    void* block = ::operator new(size);
    auto* shape = new (block) TWordShape(int(key.size()), length, glyphCount, offsets, oneGlyphEach);
    char* keyBytes = reinterpret_cast<char*>(shape + 1);
    std::copy(key.begin(), key.end(), keyBytes);
    // The bytes between the key and the edges are read, and masked off, when the key is compared.
    std::fill(keyBytes + key.size(), keyBytes + EdgesAt(int(key.size())), '\0');
    std::fill_n(shape->Edges(), length + 1, 0);
    return TWordShapeRef(shape);
}

void TWordShapeRef::Free(TWordShape* shape)
{
    shape->~TWordShape();
    ::operator delete(shape);
}

// Cache --------------------------------------------------------------------------------------------

namespace {

/// Whether the two keys are equal; both are read in words of 8 bytes, as `TWordCache::Hash` reads them
/// (a unit's key is followed by its edges in its block), so that a short key is compared in a word or two.
bool SameKey(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n > 16)
        return std::memcmp(a.data(), b.data(), n) == 0;
    std::uint64_t wa = 0;
    std::uint64_t wb = 0;
    std::memcpy(&wa, a.data(), 8);
    std::memcpy(&wb, b.data(), 8);
    const std::uint64_t low = n >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * n)) - 1;
    if (((wa ^ wb) & low) != 0)
        return false;
    if (n <= 8)
        return true;
    std::memcpy(&wa, a.data() + 8, 8);
    std::memcpy(&wb, b.data() + 8, 8);
    const std::uint64_t high = n == 16 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * (n - 8))) - 1;
    return ((wa ^ wb) & high) == 0;
}

} // namespace

TWordCache::TTable::TTable(TTable&& other) noexcept
    : Slots(std::exchange(other.Slots, {})), Count(std::exchange(other.Count, 0))
{
}

TWordCache::TTable& TWordCache::TTable::operator=(TTable&& other) noexcept
{
    if (this != &other) {
        ReleaseAll();
        Slots = std::exchange(other.Slots, {});
        Count = std::exchange(other.Count, 0);
    }
    return *this;
}

void TWordCache::TTable::ReleaseAll()
{
    for (TSlot slot : Slots)
        if (slot)
            TWordShapeRef::Adopt(ShapeOf(slot));
    Slots = {};
    Count = 0;
}

TWordShape* TWordCache::TTable::Find(std::string_view key, std::uint64_t hash) const
{
    if (Slots.empty())
        return nullptr;
    const std::size_t mask = Slots.size() - 1;
    const std::uintptr_t tag = Tag(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot slot = Slots[i];
        if (!slot)
            return nullptr;
        if (TagOf(slot) == tag && SameKey(ShapeOf(slot)->Key(), key))
            return ShapeOf(slot);
    }
}

TWordShape* TWordCache::TTable::Add(std::uint64_t hash, TWordShapeRef shape)
{
    if ((Count + 1) * 2 > Slots.size()) {
        // A slot keeps only a few bits of its hash, so a unit's place in the larger table comes from its key.
        std::vector<TSlot> old
            = std::exchange(Slots, std::vector<TSlot>(std::max<std::size_t>(1024, Slots.size() * 2)));
        const std::size_t mask = Slots.size() - 1;
        for (TSlot slot : old) {
            if (!slot)
                continue;
            std::size_t i = Hash(ShapeOf(slot)->Key()) & mask;
            while (Slots[i])
                i = (i + 1) & mask;
            Slots[i] = slot;
        }
    }
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = hash & mask;
    while (Slots[i])
        i = (i + 1) & mask;
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ > TagMask && sizeof(TWordShape) > TagMask,
        "a unit's address leaves room for the tag, which points into its header");
    TWordShape* kept = shape.Release();
    Slots[i] = SlotOf(kept, hash);
    ++Count;
    return kept;
}

TWordCache::TTable& TWordCache::Young()
{
    if (FYoung.Count >= GenerationSize) {
        FOld = std::move(FYoung);
        FYoung = {};
    }
    return FYoung;
}

TWordShape* TWordCache::Find(std::string_view key, std::uint64_t hash)
{
    if (TWordShape* shape = FYoung.Find(key, hash))
        return shape;
    TWordShape* old = FOld.Find(key, hash);
    if (!old)
        return nullptr;
    // Held before the young generation may turn old, which lets go of the old one's units.
    TWordShapeRef shape(old);
    return Young().Add(hash, std::move(shape));
}

void TWordCache::Prefetch(std::uint64_t hash) const
{
    for (const TTable* table : {&FYoung, &FOld})
        if (!table->Slots.empty())
            __builtin_prefetch(static_cast<const void*>(&table->Slots[hash & (table->Slots.size() - 1)]));
}

void TWordCache::PrefetchShape(std::uint64_t hash) const
{
    for (const TTable* table : {&FYoung, &FOld}) {
        if (table->Slots.empty())
            continue;
        const TSlot slot = table->Slots[hash & (table->Slots.size() - 1)];
        if (slot && TagOf(slot) == Tag(hash)) {
            __builtin_prefetch(ShapeOf(slot));
            return;
        }
    }
}

void TWordCache::Insert(std::uint64_t hash, TWordShapeRef shape)
{
    Young().Add(hash, std::move(shape));
}

void TWordCache::Clear()
{
    FYoung = {};
    FOld = {};
}

} // namespace fw::drawing
