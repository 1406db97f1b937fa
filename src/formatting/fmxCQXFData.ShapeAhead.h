#pragma once

// Shaping the words of a formatting pass's text items ahead of the pass (see `fw::TShapeAhead`).

#include "formatting/fmxCQXFData.h"
#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwTextLayout.ShapeAhead.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace folian {

/// Shapes the words of a pass's text items on worker threads a batch of items ahead of the pass: while one
/// batch is laid out, the next is shaped. A pass over little text shapes nothing ahead, and one over text
/// whose words the caches know already (a document laid out again) nothing past its first batch.
class TQXShapeAhead {
public:
    /// Characters of text that a pass must lay out for its words to be shaped ahead.
    static constexpr std::size_t MinText = 8192;
    /// Characters of the first batch, which the pass waits for; each later batch takes twice the one before,
    /// up to `MaxBatch`.
    static constexpr std::size_t FirstBatch = 4096;
    static constexpr std::size_t MaxBatch = 65536;

    TQXShapeAhead(TCustomQXFormattedData& data, TQXFormatParams& params, int firstItemNo);
    TQXShapeAhead(const TQXShapeAhead&) = delete;
    TQXShapeAhead& operator=(const TQXShapeAhead&) = delete;
    /// Called before item `itemNo` is laid out, the items in order: its words are kept by then.
    void Reach(int itemNo);

private:
    /// Queues the next batch of items and hands it over.
    void HandOver();
    /// Queues the words of the item as its lines will show them; the characters queued.
    std::size_t Queue(int itemNo);

    /// What picks the font of a text style on the canvas.
    struct TFontKey {
        TQXUnicodeString Name;
        float Size = 0;
        fw::TFontStyles Style;
        TQXSubSuperScriptType Script = qxsssNormal;
        friend bool operator==(const TFontKey&, const TFontKey&) = default;
    };
    struct TFontKeyHash {
        std::size_t operator()(const TFontKey& key) const;
    };
    /// What a text style's items are shaped ahead in, found once per style.
    struct TStyleWords {
        bool Known = false;
        /// Null for text shown right to left or in a symbol font.
        const fw::TFont* Font = nullptr;
        /// Its text is changed for showing (capitals), so it is queued as shown.
        bool Processed = false;
    };
    const TStyleWords& WordsOf(int styleNo, TQXBiDiMode paraBiDi);
    /// The font that the style's text is laid out in; none for text shown right to left or in a symbol font.
    std::optional<fw::TFont> FontOf(int styleNo, TQXBiDiMode paraBiDi);

    TCustomQXFormattedData& Data;
    TQXFormatParams& Params;
    const bool ShowHidden;
    bool Active = false;
    fw::TShapeAhead Words;
    int Ready = 0; ///< The items before it have their words kept.
    int Handed = 0; ///< The items before it have been handed over.
    std::size_t Batch = FirstBatch;
    /// By style number; the styles of an item in a right-to-left paragraph are not entered.
    std::vector<TStyleWords> Styles;
    std::unordered_map<TFontKey, std::optional<fw::TFont>, TFontKeyHash> Fonts;
};

} // namespace folian
