#pragma once

// Internal to the drawing folder: shaped units of text and the bounded cache that keeps them for a face.
//
// Invariant: a unit's block holds its key, its caret edges (at least two, so that 8 bytes of the block
// follow the key) and its glyphs, and lives while the cache or a line holds a reference to it. References
// are counted without atomics: units, like fonts and layouts, belong to the thread of their text engine.

#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace fw::drawing {

class TWordShapeRef;

/// One shaped unit of text. Positions are Pango units (1/1024 of a canvas unit).
class TWordShape {
public:
    /// A unit of `length` UTF-16 units and `glyphCount` glyphs whose edges and glyphs are still to be
    /// filled, found by `key`; `offsets` when a glyph of it is moved off its pen position, and
    /// `oneGlyphEach` when glyph g is the whole cluster of unit g, which starts at byte g, and edge g is the
    /// exact sum of the advances before glyph g (such a unit keeps no advances of its own).
    static TWordShapeRef Make(std::string_view key, int length, int glyphCount, bool offsets, bool oneGlyphEach);

    TWordShape(const TWordShape&) = delete;
    TWordShape& operator=(const TWordShape&) = delete;

    std::string_view Key() const { return {reinterpret_cast<const char*>(this + 1), std::size_t(FKeyLength)}; }
    /// Per UTF-16 unit, and one past the end: the caret x before it.
    int* Edges() { return At<int>(EdgesAt(FKeyLength)); }
    const int* Edges() const { return At<int>(EdgesAt(FKeyLength)); }

    // Per glyph, in arrays of their own: its id; unless each glyph is a cluster of its own, its advance; for
    // a unit made with offsets its x and y offsets one after the other; and, again unless each glyph is a
    // cluster of its own, the byte of the unit's UTF-8 where its cluster starts. Where each glyph is a
    // cluster of its own, glyph g's advance is the step between edges g and g + 1, which are its sums.
    PangoGlyph* GlyphIds() { return reinterpret_cast<PangoGlyph*>(Edges() + Length + 1); }
    const PangoGlyph* GlyphIds() const { return reinterpret_cast<const PangoGlyph*>(Edges() + Length + 1); }
    /// Null for a unit made with `oneGlyphEach`, whose advances are those of its edges.
    int* Advances() { return FOneGlyphEach ? nullptr : AfterIds(); }
    const int* Advances() const { return FOneGlyphEach ? nullptr : AfterIds(); }
    int Advance(int g) const { return FOneGlyphEach ? Edges()[g + 1] - Edges()[g] : AfterIds()[g]; }
    /// Null for a unit made without `offsets`, whose offsets are all 0.
    int* Offsets() { return FOffsets ? AfterIds() + (FOneGlyphEach ? 0 : GlyphCount) : nullptr; }
    const int* Offsets() const { return FOffsets ? AfterIds() + (FOneGlyphEach ? 0 : GlyphCount) : nullptr; }
    /// Null for a unit made with `oneGlyphEach`, whose glyph g starts its cluster at byte g.
    int* ClusterTable()
    {
        return FOneGlyphEach ? nullptr : AfterIds() + std::ptrdiff_t(GlyphCount) * (FOffsets ? 3 : 1);
    }
    const int* ClusterTable() const
    {
        return FOneGlyphEach ? nullptr : AfterIds() + std::ptrdiff_t(GlyphCount) * (FOffsets ? 3 : 1);
    }
    /// The byte of the unit's UTF-8 where the cluster of glyph g starts.
    int Cluster(int g) const { return FOneGlyphEach ? g : ClusterTable()[g]; }

    /// Glyph g as Pango keeps it in a glyph string.
    PangoGlyphInfo Glyph(int g) const
    {
        PangoGlyphInfo glyph{};
        glyph.glyph = GlyphIds()[g];
        glyph.geometry.width = Advance(g);
        if (const int* offsets = Offsets()) {
            glyph.geometry.x_offset = offsets[std::ptrdiff_t(2) * g];
            glyph.geometry.y_offset = offsets[std::ptrdiff_t(2) * g + 1];
        }
        glyph.attr.is_cluster_start = g == 0 || Cluster(g) != Cluster(g - 1);
        return glyph;
    }

    /// The advance of the whole unit: its last edge.
    int Width() const { return Edges()[Length]; }

    int Length = 0; ///< UTF-16 units.
    int Bytes = 0; ///< UTF-8 bytes.
    int GlyphCount = 0;
    // Flags share a byte: a unit's header is one of the many small blocks of a document's words.
    /// Every cluster is one UTF-16 unit: the edges are sums of advances.
    bool OneUnitClusters : 1 = false;
    /// The unit begins with a blank, and shaping the rest of it alone gives the glyphs after the blank's.
    bool LeadCut : 1 = false;
    /// Shaped with a blank after it as context, and shaping it without one gives the same glyphs.
    bool TailCut : 1 = false;

private:
    friend class TWordShapeRef;
    TWordShape(int keyLength, int length, int glyphCount, bool offsets, bool oneGlyphEach);

    /// Where the edges begin, in bytes after the header: past the key, at the alignment of an int.
    static constexpr int EdgesAt(int keyLength)
    {
        return (keyLength + int(alignof(int)) - 1) & ~(int(alignof(int)) - 1);
    }

    int* AfterIds() { return reinterpret_cast<int*>(GlyphIds() + GlyphCount); }
    const int* AfterIds() const { return reinterpret_cast<const int*>(GlyphIds() + GlyphCount); }
    template <class T> T* At(int bytes) { return reinterpret_cast<T*>(reinterpret_cast<char*>(this + 1) + bytes); }
    template <class T> const T* At(int bytes) const
    {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this + 1) + bytes);
    }

    // The block goes on after this header with the key, the edges and the glyphs: what measuring reads,
    // the key and the edges, comes first, so that a short unit is found and measured in one cache line.
    bool FOffsets : 1 = false;
    bool FOneGlyphEach : 1 = false;
    int FReferences = 0;
    int FKeyLength = 0;
};

/// A counted reference to a unit; the last one frees the block.
class TWordShapeRef {
public:
    TWordShapeRef() = default;
    explicit TWordShapeRef(TWordShape* shape) : FShape(shape)
    {
        if (FShape)
            ++FShape->FReferences;
    }
    TWordShapeRef(const TWordShapeRef& other) : TWordShapeRef(other.FShape) { }
    TWordShapeRef(TWordShapeRef&& other) noexcept : FShape(std::exchange(other.FShape, nullptr)) { }
    TWordShapeRef& operator=(TWordShapeRef other) noexcept
    {
        std::swap(FShape, other.FShape);
        return *this;
    }
    ~TWordShapeRef()
    {
        if (FShape && --FShape->FReferences == 0)
            Free(FShape);
    }

    TWordShape* get() const { return FShape; }
    TWordShape* operator->() const { return FShape; }
    TWordShape& operator*() const { return *FShape; }
    explicit operator bool() const { return FShape != nullptr; }

private:
    friend class TWordCache;
    static void Free(TWordShape* shape);
    /// Takes over a reference that was let go of by `Release`.
    static TWordShapeRef Adopt(TWordShape* shape)
    {
        TWordShapeRef ref;
        ref.FShape = shape;
        return ref;
    }
    /// Lets go of the pointer without giving up its reference.
    TWordShape* Release() { return std::exchange(FShape, nullptr); }

    TWordShape* FShape = nullptr;
};

/// A bounded map of shaped units, in two generations of open-addressed tables. When the young one is
/// full the old one is dropped and the young one becomes old; a unit found in the old generation is
/// copied into the young one.
class TWordCache {
public:
    static constexpr std::size_t GenerationSize = 65536;

    /// The hash of a key whose buffer is read in words of 8 bytes: up to 7 bytes past its end, and 8 from
    /// its start when it is empty (the bytes past the end do not count).
    static std::uint64_t Hash(std::string_view key)
    {
        // Eight bytes at a time, the last word masked to the key; a multiply and a shift mix each word.
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
        const char* p = key.data();
        std::size_t n = key.size();
        for (;; p += 8, n -= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            if (n < 8)
                word &= (std::uint64_t(1) << (8 * n)) - 1;
            h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
            if (n <= 8)
                break;
        }
        return h;
    }
    /// The unit of the key, whose buffer may be read as `Hash` reads it; null when it is not kept.
    TWordShape* Find(std::string_view key, std::uint64_t hash);
    /// Starts fetching the memory where `Find` looks first for that hash.
    void Prefetch(std::uint64_t hash) const;
    /// Starts fetching the unit whose slot `Find` looks at first, once that slot is at hand.
    void PrefetchShape(std::uint64_t hash) const;
    /// Keeps the unit under its key, whose hash is `hash`.
    void Insert(std::uint64_t hash, TWordShapeRef shape);
    std::size_t Count() const { return FYoung.Count + FOld.Count; }
    void Clear();

private:
    /// A slot is one word: the unit's address, which holds a reference to it, with the top bits of its hash
    /// in the low bits that the address's alignment leaves free, so that most slots of other keys are passed
    /// over without reading their units. The key is the unit's own; null is a free slot.
    using TSlot = char*;
    static constexpr std::uintptr_t TagMask = 15;
    static std::uintptr_t Tag(std::uint64_t hash) { return std::uintptr_t(hash >> 60); }
    static std::uintptr_t TagOf(TSlot slot) { return reinterpret_cast<std::uintptr_t>(slot) & TagMask; }
    static TWordShape* ShapeOf(TSlot slot) { return reinterpret_cast<TWordShape*>(slot - TagOf(slot)); }
    /// The tagged address points into the unit's own header.
    static TSlot SlotOf(TWordShape* shape, std::uint64_t hash)
    {
        return reinterpret_cast<char*>(shape) + std::ptrdiff_t(Tag(hash));
    }

    struct TTable {
        std::vector<TSlot> Slots; ///< A power of two long, at most half full.
        std::size_t Count = 0;

        TTable() = default;
        TTable(const TTable&) = delete;
        TTable& operator=(const TTable&) = delete;
        TTable(TTable&& other) noexcept;
        TTable& operator=(TTable&& other) noexcept;
        ~TTable() { ReleaseAll(); }

        TWordShape* Find(std::string_view key, std::uint64_t hash) const;
        TWordShape* Add(std::uint64_t hash, TWordShapeRef shape);
        void ReleaseAll();
    };
    TTable& Young();

    TTable FYoung;
    TTable FOld;
};

} // namespace fw::drawing
