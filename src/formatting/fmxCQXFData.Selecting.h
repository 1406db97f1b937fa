#pragma once

// The state of a selection that the mouse makes by words or paragraphs.

#include "framework/core/fwEnum.h"

#include <cstdint>

namespace folian {

/// Where the start or the moving end of a selection made by words stands.
FW_ENUM(TQXSelectingState, std::uint8_t, qxsesInWord, qxsesOutsideWord, qxsesFreeMode, qxsesParaMode)

/// The state of a selection made by words or paragraphs while the left button is down, in record
/// positions. Word bounds are the offsets before the first and after the last character of a word; -1
/// marks an end that is not inside a word.
struct TQXSelectingInfo {
    std::int32_t DrawItemSNo = -1;
    std::int32_t DrawItemSOffs = 0;
    std::int32_t DrawItemSWordOffs1 = -1;
    std::int32_t DrawItemSWordOffs2 = -1;
    std::int32_t DrawItemENo = -1;
    std::int32_t DrawItemEOffs = 0;
    std::int32_t DrawItemEWordOffs1 = -1;
    std::int32_t DrawItemEWordOffs2 = -1;
    TQXSelectingState SWordState = qxsesInWord;
    TQXSelectingState EWordState = qxsesInWord;

    /// The end starts where the start is; paragraph mode puts both states into it.
    void InitE(TQXSelectingState sWordState);
    bool IsInSWord(int no, int offs) const;
    bool IsAboveSWord(int no, int offs) const;
    bool IsBelowSWord(int no, int offs) const;
    bool AreWordsEqual() const;
    /// The end word is known by its two bounds alone.
    bool IsEWord(int no, int w1, int w2) const;
    /// The pointer moves back inside the end word towards the start.
    bool IsEFreeStateNeeded(int no, int offs) const;
};

} // namespace folian
