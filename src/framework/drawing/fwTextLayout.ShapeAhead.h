#pragma once

// Shaping the words of text ahead of its layouts, on worker threads.

#include "framework/core/fwString.h"
#include "framework/drawing/fwFont.h"

#include <cstddef>
#include <memory>

namespace fw {

class TWorkerPool;

/// Shapes the words of text that is about to be laid out on the threads of a pool, and
/// keeps them in their fonts' word caches, so that the layouts of that text find them shaped. Text is
/// added a batch at a time: `Start` hands a batch over and returns at once, and `Finish` waits for it and
/// keeps its words; between the two the main thread may lay out what came before.
///
/// Layouts measure and draw the same with or without shaping ahead. Only words that lines are assembled
/// from are shaped ahead: text that Pango lays out itself, words the cache holds and too few new words to
/// pay for the hand-over are passed over. The workers get copies of the words and of the HarfBuzz font and
/// hand back finished words; fonts, caches and layouts are touched on the main thread only.
class TShapeAhead {
public:
    /// On the threads of `TWorkerPool::Shared()`.
    TShapeAhead();
    /// On the threads of `pool`, which outlives it; a pool without threads shapes nothing ahead.
    explicit TShapeAhead(TWorkerPool& pool);
    /// Waits for the words handed over, and drops them.
    ~TShapeAhead();
    TShapeAhead(const TShapeAhead&) = delete;
    TShapeAhead& operator=(const TShapeAhead&) = delete;

    /// On until turned off, for the whole process (a test compares layouts made both ways).
    static bool Enabled();
    static void SetEnabled(bool value);

    /// Queues the text, whose words a layout left to right in the font would ask for. A batch keeps no
    /// more new words than the cache is sure to hold until they are laid out, and queues no more than a
    /// bounded number of characters (the start of a longer text, cut after a blank); the words past those
    /// are left to the layouts.
    void Add(const TFont& font, UnicodeView text);
    /// The characters queued since the last `Start`.
    std::size_t Queued() const;
    /// Finishes the batch handed over before, and hands over the text queued; too little is dropped.
    void Start();
    /// Waits for the words handed over and keeps those that the caches do not hold; at once when none are.
    void Finish();
    /// The words that the workers have shaped, from the batches finished.
    std::size_t Shaped() const;
    /// True when the caches held most of the words of the first batch before it was finished: text whose
    /// words the caches know already (a document laid out again) gains nothing from more batches, whose
    /// words the workers would shape again only for them to be dropped.
    bool Known() const;

private:
    struct TFaceCopy;
    struct TTask;
    struct TState;
    /// The copy of the font's face, made on first use.
    TFaceCopy& CopyOf(const TFont& font);

    TWorkerPool& FPool;
    std::unique_ptr<TState> F;
};

} // namespace fw
