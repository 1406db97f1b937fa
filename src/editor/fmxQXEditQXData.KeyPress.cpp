// A typed character at the caret. A high surrogate waits for its low one, so that a pair always goes in whole.

#include "editor/fmxQXEditQXData.h"

namespace folian {

void TQXEditQXData::KeyPress(fw::WideChar& key)
{
    TCustomQXItemInfo* partial = PartialSelectedItem();
    // The host's handler may close the editor as it is asked.
    fw::Weak<TQXEditQXData> alive(this);
    if (!GetQXStyle() || (partial && partial->PartiallySelected()) || !CanDelete(false)) {
        if (alive)
            Beep();
        return;
    }
    FCharBuffer += key;
    if (key >= 0xD800 && key <= 0xDBFF)
        return;
    const TQXUnicodeString typed = std::move(FCharBuffer);
    FCharBuffer.clear();
    InsertTextTyping(typed);
}

} // namespace folian
