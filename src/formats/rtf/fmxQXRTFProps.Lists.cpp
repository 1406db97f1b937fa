/*
 * Stores the Word 97 lists, their levels and the overrides that paragraphs refer to. Tables own
 * lists or overrides, which in turn own their levels; each AddNew appends an entry and returns a
 * pointer that the table still owns. Lookups by id or number go through an index kept beside each
 * table, so Clear has to empty both. Levels are copied either whole or limited to the properties
 * their source defines.
 */
#include "formats/rtf/fmxQXRTFProps.Lists.h"

#include "graphics/fmxQXGrHandler.h"

namespace folian {

// Levels

TQXRTFListLevel97::TQXRTFListLevel97() = default;

TQXRTFListLevel97::~TQXRTFListLevel97() = default;

void TQXRTFListLevel97::Reset()
{
    // The common marker fields are reset by the base class, which knows nothing of the fields
    // below.
    TQXRTFCustomMarkerProperties::Reset();
    DefinedProperties97 = {};
    OldStyle = false;
    Legal = false;
    NoRestart = false;
    Text.clear();
    Numbers.clear();
    Follow = rtf_lf_Tab;
    TabPosTw = -1000;
    FGraphic.reset();
    FontSizeDefined = false;
    IndentsUpdated = false;
}

void TQXRTFListLevel97::Assign(const TQXRTFListLevel97& source)
{
    if (&source == this)
        return;
    TQXRTFCustomMarkerProperties::Assign(source);
    DefinedProperties97 = source.DefinedProperties97;
    OldStyle = source.OldStyle;
    Legal = source.Legal;
    NoRestart = source.NoRestart;
    Text = source.Text;
    Numbers = source.Numbers;
    Follow = source.Follow;
    LeftIndentTw = source.LeftIndentTw;
    FirstIndentTw = source.FirstIndentTw;
    TabPosTw = source.TabPosTw;
    FontName = source.FontName;
    IndentsUpdated = source.IndentsUpdated;
    // Each level owns its picture, so the copy gets a clone, or none if the source has none.
    FGraphic = source.FGraphic ? QXGraphicHandler().Clone(source.FGraphic.get()) : nullptr;
}

void TQXRTFListLevel97::AssignDefinedProperties(const TQXRTFListLevel97& source)
{
    // Needed for more than speed: with the same object on both sides, the picture would be freed
    // below before it could be cloned.
    if (&source == this)
        return;
    TQXRTFCustomMarkerProperties::AssignDefinedProperties(source);
    // The set is replaced, not merged. A property that only this level had defined keeps its value
    // but no longer counts as defined.
    DefinedProperties97 = source.DefinedProperties97;
    const TQXRTFMarkerProps97 defined = source.DefinedProperties97;
    if (defined.Has(rtfmp_OldStyle))
        OldStyle = source.OldStyle;
    if (defined.Has(rtfmp_Legal))
        Legal = source.Legal;
    if (defined.Has(rtfmp_NoRestart))
        NoRestart = source.NoRestart;
    if (defined.Has(rtfmp_Text))
        Text = source.Text;
    if (defined.Has(rtfmp_Numbers))
        Numbers = source.Numbers;
    if (defined.Has(rtfmp_Follow))
        Follow = source.Follow;
    if (defined.Has(rtfmp_TabPos))
        TabPosTw = source.TabPosTw;
    if (defined.Has(rtfmp_FirstIndent))
        FirstIndentTw = source.FirstIndentTw;
    if (defined.Has(rtfmp_LeftIndent))
        LeftIndentTw = source.LeftIndentTw;
    if (defined.Has(rtfmp_Graphic)) {
        // A picture that is defined but empty in the source removes the one held here.
        FGraphic.reset();
        if (source.FGraphic)
            FGraphic = QXGraphicHandler().Clone(source.FGraphic.get());
    }
    // The font name has no flag of its own; it follows the font index flag in the common set, so
    // name and index change together.
    if (source.DefinedProperties.Has(rtfmp_FontIndex))
        FontName = source.FontName;
    IndentsUpdated = source.IndentsUpdated;
}

void TQXRTFListLevel97::SetGraphic(fw::Owned<TQXGraphicFM> graphic)
{
    FGraphic = std::move(graphic);
}

// Lists

void TQXRTFList97::AddNew(int count)
{
    for (int i = 0; i < count; ++i)
        Add(fw::Make<TQXRTFListLevel97>());
}

// Asking for a level can lengthen the list, so Count() may differ after the call.
TQXRTFListLevel97* TQXRTFList97::Get(int index)
{
    const int count = Count();
    // At least one level must exist to serve as the pattern. Any other index goes straight to the
    // list's own access below.
    if (index >= count && index < QXRTFMaxListLevels && count > 0) {
        const TQXRTFListLevel97& last = *(*this)[count - 1];
        for (int i = count; i <= index; ++i) {
            auto level = fw::Make<TQXRTFListLevel97>();
            level->Assign(last);
            level->FirstIndentTw = last.FirstIndentTw;
            level->TabPosTw = last.TabPosTw;
            // Counted from the original last level, not from the previous copy. With one level
            // indented 360, Get(2) adds levels at 1080 and 1800.
            level->LeftIndentTw = last.LeftIndentTw + 720 * (i - count + 1);
            // The indent has just been computed here, so the flag copied from the pattern must not
            // carry over.
            level->IndentsUpdated = false;
            Add(std::move(level));
        }
    }
    return (*this)[index];
}

bool TQXRTFList97::HasNumbering() const
{
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i]->IsNumbered())
            return true;
    return false;
}

TQXRTFList97* TQXRTFListTable97::AddNew()
{
    return (*this)[Add(fw::Owned<TQXRTFList97>(new TQXRTFList97()))];
}

void TQXRTFListTable97::Clear()
{
    TQXList::Clear();
    // The index holds positions of the removed lists and must go with them.
    FIds.Clear();
}

std::int64_t TQXRTFListTable97::FindList(int id) const
{
    // The lookup may extend the index, which is why FIds is mutable in a const method.
    return FIds.Find(*this, id, [](const TQXRTFList97& list) { return list.Id; });
}

// Overrides

TQXRTFListLevel97& TQXRTFListOverrideLevel97::GetListLevel()
{
    // Calling this creates a level even if nothing is then set in it; FindListLevel returns null
    // instead when there is none.
    if (!FListLevel)
        FListLevel = fw::Make<TQXRTFListLevel97>();
    return *FListLevel;
}

TQXRTFListOverrideLevel97* TQXRTFListOverride97::AddNew()
{
    return (*this)[Add(fw::Owned<TQXRTFListOverrideLevel97>(new TQXRTFListOverrideLevel97()))];
}

bool TQXRTFListOverride97::HasFormatOverride() const
{
    // Only the flag counts here, whether or not a level object has been made.
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i]->OverrideFormat)
            return true;
    return false;
}

TQXRTFListOverride97* TQXRTFListOverrideTable97::AddNew()
{
    return (*this)[Add(fw::Owned<TQXRTFListOverride97>(new TQXRTFListOverride97()))];
}

void TQXRTFListOverrideTable97::Clear()
{
    TQXList::Clear();
    FNumbers.Clear();
}

std::int64_t TQXRTFListOverrideTable97::FindListOverride(int number) const
{
    return FNumbers.Find(*this, number, [](const TQXRTFListOverride97& listOverride) { return listOverride.Number; });
}

} // namespace folian
