// Shaping ahead. The main thread copies the text and what its faces know (the classes of ASCII, the
// coverage asked about, the HarfBuzz font, script, language and features of each analysis) and hands
// pieces of the text to the workers. A worker cuts a piece into units with the very cutting that assembling
// uses, claims each unit in a table of hashes that all workers share, and shapes the units it claimed as a
// line's missing units are shaped, so that a unit is shaped once however many pieces and batches hold it.
// The main thread places the carets inside ligatures, which is Pango's to do, and keeps the units that the
// cache does not hold yet.

#include "framework/drawing/fwTextLayout.ShapeAhead.h"

#include "framework/drawing/fwTextLayout.Units.h"

#include "framework/core/fwThread.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>

namespace fw {

namespace {

bool GShapeAhead = true;

/// Units of text cut at a time: about the least that formatting lays out at once, so that the script found
/// for a piece is the one its layouts find.
constexpr std::size_t PieceLength = 1024;
/// Fewer characters than this are not worth handing over: the layouts shape their words.
constexpr std::size_t MinChars = 2048;
/// At most this many new units kept from one batch, so that the cache, whose generations turn after
/// `GenerationSize` new entries, still holds them when the layouts ask, with the copies that finding them
/// in the old generation makes.
constexpr std::size_t MaxUnits = drawing::TWordCache::GenerationSize / 4;
/// Characters that a task takes: small enough that the waiting main thread takes over the tasks that no
/// worker has started, and that a task a worker has started is soon done.
constexpr std::size_t TaskChars = 8192;
/// At most this many characters queued for one batch. The claims table takes room for each character
/// handed over and the workers hand back every unit they shaped, of which a batch keeps `MaxUnits`: a very
/// long item would otherwise take memory in proportion to its length, for words that are dropped.
constexpr std::size_t MaxQueued = 131072;

/// A unit's hash mixed with its face's, never 0.
std::uint64_t Mixed(std::uint64_t hash, std::uint64_t faceId)
{
    const std::uint64_t h = hash ^ (faceId * 0x9E3779B97F4A7C15ull);
    return h != 0 ? h : 1;
}

/// The hashes of the units claimed, in an open-addressed table that workers insert into at once. It grows
/// on the main thread only, while no worker runs (`Reserve`); a worker that finds it too full claims the
/// unit anyway, which costs a unit shaped twice and kept once. A slot keeps 32 bits of the hash: a unit
/// whose bits another one claimed first is left to the layouts, which shape it as they shape any unit
/// not shaped ahead, so that the table takes half the room for the same result.
class TClaims {
public:
    /// Room for `more` claims beyond those made, at most half full.
    void Reserve(std::size_t more)
    {
        const std::size_t count = FCount.load(std::memory_order_relaxed);
        if ((count + more) * 2 <= FSize)
            return;
        const std::size_t size = std::bit_ceil(std::max<std::size_t>(4096, (count + more) * 2));
        auto slots = std::make_unique<std::atomic<std::uint32_t>[]>(size);
        for (std::size_t i = 0; i < FSize; ++i)
            if (const std::uint32_t h = FSlots[i].load(std::memory_order_relaxed); h != 0)
                Place(slots.get(), size, h);
        FSlots = std::move(slots);
        FSize = size;
    }
    /// True for the first claim of the hash's 32 bits.
    bool Claim(std::uint64_t hash)
    {
        if (FSize == 0)
            return true;
        const std::uint32_t h = Folded(hash);
        const std::size_t mask = FSize - 1;
        for (std::size_t i = h & mask, probes = 0; probes < MaxProbes; i = (i + 1) & mask, ++probes) {
            std::uint32_t found = FSlots[i].load(std::memory_order_relaxed);
            if (found == 0 && FSlots[i].compare_exchange_strong(found, h, std::memory_order_relaxed)) {
                FCount.fetch_add(1, std::memory_order_relaxed);
                return true;
            }
            if (found == h)
                return false;
        }
        return true;
    }

private:
    static constexpr std::size_t MaxProbes = 64;

    /// Both halves of the hash in 32 bits, never 0 (a free slot).
    static std::uint32_t Folded(std::uint64_t hash)
    {
        const auto h = std::uint32_t(hash ^ (hash >> 32));
        return h != 0 ? h : 1;
    }

    static void Place(std::atomic<std::uint32_t>* slots, std::size_t size, std::uint32_t h)
    {
        std::size_t i = h & (size - 1);
        while (slots[i].load(std::memory_order_relaxed) != 0)
            i = (i + 1) & (size - 1);
        slots[i].store(h, std::memory_order_relaxed);
    }

    std::unique_ptr<std::atomic<std::uint32_t>[]> FSlots;
    std::size_t FSize = 0;
    std::atomic<std::size_t> FCount = 0;
};

} // namespace

/// What the workers know of a face: copies, made and refreshed on the main thread while no worker runs.
struct TShapeAhead::TFaceCopy {
    TFont Font; ///< Holds the face.
    drawing::TFontFace* Face = nullptr;
    std::array<std::uint8_t, 128> Ascii{};
    std::vector<std::uint8_t> Coverage;
    std::array<const PangoAnalysis*, drawing::fscCount> Analyses{};
    std::array<std::optional<PangoGlyphInfo>, drawing::fscCount> Blanks;
    std::array<std::vector<hb_feature_t>, drawing::fscCount> Features;
    /// No font for a script that the face is not assembled in.
    std::array<drawing::TShaping, drawing::fscCount> Shapings;
};

/// Pieces of the text handed over and what a worker made of them.
struct TShapeAhead::TTask {
    struct TPiece {
        const TFaceCopy* Face = nullptr;
        std::size_t Start = 0;
        std::size_t Length = 0;
        bool DropLast = false; ///< Its last unit is a lone blank that starts the next piece.
    };
    struct TMade {
        const TFaceCopy* Face = nullptr;
        drawing::TFastScript Script = drawing::fscCommon;
        std::uint64_t Hash = 0;
        drawing::TWordShapeRef Shape;
        UnicodeString CaretText; ///< The unit's text when its carets are left to place.
    };
    const UnicodeString* Text = nullptr;
    TClaims* Claims = nullptr;
    std::vector<TPiece> Pieces;
    std::vector<TMade> Made;

    void Run();
};

void TShapeAhead::TTask::Run()
{
    thread_local drawing::THbBuffer buffer;
    thread_local drawing::TCutScratch scratch;
    thread_local drawing::TUnitKeys keys;
    thread_local std::vector<drawing::TBatchKey> batch;
    thread_local std::vector<std::uint64_t> hashes;
    thread_local std::vector<drawing::TShapedKey> shaped;
    for (const TPiece& piece : Pieces) {
        const TFaceCopy& face = *piece.Face;
        const UnicodeView text = UnicodeView(*Text).substr(piece.Start, piece.Length);
        // A character whose coverage the face has not been asked about yet is left to the layouts.
        const std::optional<drawing::TLineScan> scan
            = drawing::CutUnits(text, face.Ascii, drawing::TKnownCoverage{face.Coverage}, keys);
        if (!scan || !face.Shapings[scan->Script].Font)
            continue;
        std::size_t units = keys.Units.size();
        if (piece.DropLast && units > 0)
            --units;
        batch.clear();
        hashes.clear();
        for (std::size_t u = 0; u < units; ++u) {
            const drawing::TUnitKey& unit = keys.Units[u];
            if (unit.End - unit.Start > drawing::MaxCachedUnit || !Claims->Claim(Mixed(unit.Hash, face.Face->Id)))
                continue;
            batch.push_back(
                {keys.Key(unit), unit.Bytes, text.substr(std::size_t(unit.Start), std::size_t(unit.End - unit.Start))});
            hashes.push_back(unit.Hash);
        }
        shaped.clear();
        drawing::ShapeKeys(batch, face.Shapings[scan->Script], buffer.get(), scratch, shaped);
        for (drawing::TShapedKey& made : shaped)
            Made.push_back({&face, scan->Script, hashes[made.Index], std::move(made.Shape),
                made.CaretsLeft ? UnicodeString(batch[made.Index].Text) : UnicodeString()});
    }
}

/// What is queued and what is handed over.
struct TShapeAhead::TState {
    std::vector<std::unique_ptr<TFaceCopy>> Faces;
    UnicodeString Text; ///< Queued.
    std::vector<std::vector<TTask::TPiece>> Pieces; ///< Queued, a task's worth each.
    UnicodeString ShapingText; ///< Handed over, read by the tasks.
    std::vector<std::unique_ptr<TTask>> Tasks;
    std::unique_ptr<TTaskGroup> Work;
    /// The units of the batches handed over, by their hashes mixed with their faces'.
    TClaims Claims;
    std::size_t Shaped = 0;
    std::size_t Finished = 0; ///< Batches.
    bool Known = false;
};

TShapeAhead::TShapeAhead() : TShapeAhead(TWorkerPool::Shared()) { }

TShapeAhead::TShapeAhead(TWorkerPool& pool) : FPool(pool) { }

TShapeAhead::~TShapeAhead()
{
    // The workers read the text and fill the tasks: they are waited for before either goes. The group's
    // destructor drops an exception of a task, which a destructor cannot pass on.
    if (F)
        F->Work.reset();
}

bool TShapeAhead::Enabled()
{
    return GShapeAhead;
}

void TShapeAhead::SetEnabled(bool value)
{
    GShapeAhead = value;
}

TShapeAhead::TFaceCopy& TShapeAhead::CopyOf(const TFont& font)
{
    drawing::TFontFace& face = font.Face();
    for (const auto& copy : F->Faces)
        if (copy->Face == &face)
            return *copy;
    auto copy = std::make_unique<TFaceCopy>();
    copy->Font = font;
    copy->Face = &face;
    copy->Ascii = drawing::AsciiClassesOf(face);
    for (int s = 0; s < drawing::fscCount; ++s) {
        const auto script = drawing::TFastScript(s);
        const PangoAnalysis* analysis = face.Analysis(script);
        copy->Analyses[s] = analysis;
        if (!analysis)
            continue;
        if (const PangoGlyphInfo* blank = face.Blank(script))
            copy->Blanks[s] = *blank;
        drawing::TShaping shaping = drawing::ShapingOf(face, *analysis, nullptr);
        copy->Features[s].assign(shaping.Features.begin(), shaping.Features.end());
        shaping.Features = copy->Features[s];
        const std::optional<PangoGlyphInfo>& kept = copy->Blanks[s];
        shaping.Blank = kept ? &*kept : nullptr;
        // Once immutable, HarfBuzz's font may be shaped with on several threads.
        if (shaping.Font)
            hb_font_make_immutable(shaping.Font);
        copy->Shapings[s] = shaping;
    }
    F->Faces.push_back(std::move(copy));
    return *F->Faces.back();
}

void TShapeAhead::Add(const TFont& font, UnicodeView text)
{
    if (!GShapeAhead || text.empty())
        return;
    // Made on first use: a pass that shapes nothing ahead pays for nothing.
    if (!F)
        F = std::make_unique<TState>();
    if (F->Text.size() >= MaxQueued)
        return;
    if (text.size() > MaxQueued - F->Text.size()) {
        // What comes first is laid out first; the rest, cut after a blank, is left to the layouts.
        const std::size_t blank = text.find_last_of(u' ', MaxQueued - F->Text.size() - 1);
        if (blank == UnicodeView::npos)
            return;
        text = text.substr(0, blank + 1);
    }
    const TFaceCopy& face = CopyOf(font);
    const std::size_t at = F->Text.size();
    F->Text.append(text);
    for (std::size_t start = 0; start < text.size();) {
        // A piece ends after a blank, and the unit of that lone blank is not the text's: the next piece
        // starts with it.
        std::size_t end = std::min(text.size(), start + PieceLength);
        while (end < text.size() && text[end - 1] != u' ')
            ++end;
        const bool cutAtBlank = end < text.size();
        if (F->Pieces.empty() || F->Pieces.back().size() >= TaskChars / PieceLength)
            F->Pieces.emplace_back();
        F->Pieces.back().push_back({&face, at + start, end - start, cutAtBlank});
        start = end - (cutAtBlank ? 1 : 0);
    }
}

std::size_t TShapeAhead::Shaped() const
{
    return F ? F->Shaped : 0;
}

bool TShapeAhead::Known() const
{
    return F && F->Known;
}

std::size_t TShapeAhead::Queued() const
{
    return F ? F->Text.size() : 0;
}

void TShapeAhead::Start()
{
    if (!F)
        return;
    Finish();
    TWorkerPool& pool = FPool;
    if (F->Text.size() < MinChars || pool.ThreadCount() == 0) {
        F->Text.clear();
        F->Pieces.clear();
        return;
    }
    for (const auto& face : F->Faces)
        face->Coverage = face->Face->KnownCoverage();
    // Every unit of a piece but its first begins with a blank, and two pieces share at most a blank; a unit
    // also takes two characters or more but where blanks stand together.
    std::size_t pieceCount = 0;
    for (const auto& task : F->Pieces)
        pieceCount += task.size();
    const auto blanks = std::size_t(std::count(F->Text.begin(), F->Text.end(), u' '));
    F->Claims.Reserve(std::min(blanks + 2 * pieceCount, F->Text.size() / 2));
    F->ShapingText = std::move(F->Text);
    F->Text.clear();
    for (auto& pieces : F->Pieces) {
        auto task = std::make_unique<TTask>();
        task->Text = &F->ShapingText;
        task->Claims = &F->Claims;
        task->Pieces = std::move(pieces);
        F->Tasks.push_back(std::move(task));
    }
    F->Pieces.clear();
    F->Work = std::make_unique<TTaskGroup>(pool);
    for (const auto& task : F->Tasks)
        F->Work->Run([task = task.get()] { task->Run(); });
}

void TShapeAhead::Finish()
{
    if (!F || !F->Work)
        return;
    F->Work->Wait();
    F->Work.reset();
    std::size_t kept = 0;
    std::size_t held = 0;
    for (const auto& task : F->Tasks) {
        F->Shaped += task->Made.size();
        for (TTask::TMade& made : task->Made) {
            if (kept >= MaxUnits)
                break;
            drawing::TFontFace& face = *made.Face->Face;
            if (!made.CaretText.empty())
                drawing::PlaceCarets(*made.Shape, made.CaretText, *made.Face->Analyses[made.Script]);
            // A key that a layout shaped meanwhile, or that two workers both claimed, is kept once.
            if (!face.Words.Find(made.Shape->Key(), made.Hash)) {
                face.Words.Insert(made.Hash, std::move(made.Shape));
                ++kept;
            } else {
                ++held;
            }
        }
    }
    // Nothing of the first batch has been laid out yet when it is finished, so what the caches hold of it
    // was known before.
    if (F->Finished++ == 0)
        F->Known = held > kept;
    F->Tasks.clear();
    F->ShapingText.clear();
}

} // namespace fw
