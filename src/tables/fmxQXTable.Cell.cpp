/*
 * Gives a table cell its attributes, its link to row and table, its moves into and out of undo
 * records, its measuring and its background. The link runs through the owning list, and GetRow
 * reports null while an undo record holds the cell, so code that asks for the table must cope with
 * null. Detaching a cell therefore first does the work that needs the document tree and cuts the
 * link last. Minimum widths are kept in the cell and checked against a measuring round of the
 * thread or a hash of the style sheet. The rarely used strings and background properties are
 * allocated on demand.
 */
#include "tables/fmxQXTable.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXThumbCache.h"
#include "items/fmxQXItem.List.h"

#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwProperties.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <functional>

namespace folian {

namespace {

// The cast gives null both for a null document and for one that does not implement the interface.
IQXBackgroundDocument* BackgroundDocumentOf(TCustomQXData* qxData)
{
    return dynamic_cast<IQXBackgroundDocument*>(qxData);
}

} // namespace

// --- Life

TQXTableCellData::TQXTableCellData(TQXTableRow* row) : TQXItemFormattedData(row) { }

TQXTableCellData::~TQXTableCellData() = default;

void TQXTableCellData::Init()
{
    TQXItemFormattedData::Init();
    ResetProperties();
    AddNL({}, 0, 0);
}

void TQXTableCellData::Dispose()
{
    // The cache is reached through the root properties, so its entry for this cell has to go while
    // the cell still has its list, and before the background properties are freed.
    if (FBackgroundProperties && FBackgroundProperties->HasThumbnail()) {
        if (auto* props = GetRootProperties())
            if (auto* cache = props->GetThumbnailCache())
                cache->RemoveThumbnail(this);
        FBackgroundProperties->FreeThumbnail();
    }
    if (auto* table = GetTable())
        table->ForgetCellMovedAbove(this);
    FBackgroundProperties.reset();
    // The items go while a cell in the grid still reaches the document tree, so that the list markers,
    // numbering sequences and fields in it, and in tables nested in it, leave the tree's lists: the table
    // frees its rows while it is whole, but may already be out of its document. A cell held by an undo record
    // has no row and asks nothing.
    if (GetRow()) {
        // Makes ReachesTreeLists answer true even when the table no longer has an item number, so
        // that Clear can take the items out of the tree's lists.
        FFreeingItems = true;
        Clear();
    }
    // Comes after Clear, which finds the document tree through this link.
    SetList(nullptr);
    TQXItemFormattedData::Dispose();
}

void TQXTableCellData::Publish(fw::Properties<TQXTableCellData>& table)
{
    table.Add("Color_", &TQXTableCellData::FColor, &TQXTableCellData::SetColor).Stored(false);
    table.Add("BorderColor_", &TQXTableCellData::FBorderColor).Stored(false);
    table.Add("BorderLightColor_", &TQXTableCellData::FBorderLightColor).Stored(false);
    // The defaults given here for opacity, sizes, alignment and rotation agree with the values
    // that ResetProperties sets, such as 100000 for the opacity. Change both together.
    table.Add("Opacity", &TQXTableCellData::FOpacity, &TQXTableCellData::SetOpacity).Default(100000);
    table.Add("BestWidth", &TQXTableCellData::FBestWidth, &TQXTableCellData::SetBestWidth).Default(0);
    table.Add("BestHeight", &TQXTableCellData::FBestHeight, &TQXTableCellData::SetBestHeight).Default(0);
    table.Add("VisibleBorders", &TQXTableCellData::FVisibleBorders, &TQXTableCellData::SetVisibleBorders);
    table.Add("VAlign", &TQXTableCellData::FVAlign).Default(qxcVDefault);
    // The picture is stored by the cell's own "BackgroundImg" entry.
    table.Add("BackgroundImage", &TQXTableCellData::GetBackgroundImage, &TQXTableCellData::SetBackgroundImage)
        .Stored(false);
    table.Add("BackgroundStyle", &TQXTableCellData::GetBackgroundStyle, &TQXTableCellData::SetBackgroundStyle)
        .Stored(false);
    table.Add("BackgroundImageFileName", &TQXTableCellData::BackgroundImageFileName,
        &TQXTableCellData::SetBackgroundImageFileName);
    table.Add("IgnoreContentHeight", &TQXTableCellData::FIgnoreContentHeight).Default(false);
    table.Add("Hint", &TQXTableCellData::Hint, &TQXTableCellData::SetHint);
    table.Add("Rotation", &TQXTableCellData::FRotation).Default(qxrotNone);
    table.Add("Tag", &TQXTableCellData::Tag, &TQXTableCellData::SetTag);
    table.Add("Options", &TQXTableCellData::FOptions).Default(TQXTableCellOptions{});
}

// The getters' references last until one of the three strings is set: clearing the last of them frees
// their store, so a caller copies what it keeps across a host's event.

namespace {

// Lives as long as the program, so the getters can return a reference to it when the cell has no
// string store.
const TQXUnicodeString NoString;

} // namespace

const TQXUnicodeString& TQXTableCellData::BackgroundImageFileName() const
{
    return FStrings ? FStrings->BackgroundImageFileName : NoString;
}

void TQXTableCellData::SetBackgroundImageFileName(const TQXUnicodeString& value)
{
    SetString(&TQXCellStrings::BackgroundImageFileName, value);
}

const TQXUnicodeString& TQXTableCellData::Hint() const
{
    return FStrings ? FStrings->Hint : NoString;
}

void TQXTableCellData::SetHint(const TQXUnicodeString& value)
{
    SetString(&TQXCellStrings::Hint, value);
}

const TQXTag& TQXTableCellData::Tag() const
{
    return FStrings ? FStrings->Tag : NoString;
}

void TQXTableCellData::SetTag(const TQXTag& value)
{
    SetString(&TQXCellStrings::Tag, value);
}

// All three string setters come through here, with a member pointer choosing the field. The store
// exists only while one of the strings is not empty: setting a hint on a plain cell creates it,
// and clearing that hint frees it again unless a file name or tag remains.
void TQXTableCellData::SetString(TQXUnicodeString TQXCellStrings::*field, const TQXUnicodeString& value)
{
    if (!FStrings) {
        // Clearing a string that was never set must not create a store.
        if (value.empty())
            return;
        FStrings = std::make_unique<TQXCellStrings>();
    }
    (*FStrings).*field = value;
    if (FStrings->BackgroundImageFileName.empty() && FStrings->Hint.empty() && FStrings->Tag.empty())
        FStrings.reset();
}

void TQXTableCellData::ResetProperties()
{
    FVisibleBorders->Top = FVisibleBorders->Left = FVisibleBorders->Right = FVisibleBorders->Bottom = true;
    FColor = 0;
    FBorderColor = 0;
    FBorderLightColor = 0;
    FVAlign = qxcVDefault;
    FOpacity = 100000;
    State = {};
    FBestWidth = 0;
    FBestHeight = 0;
    FBackgroundProperties.reset();
    SetBackgroundImage(nullptr);
    FStrings.reset();
    FRotation = qxrotNone;
    FOptions = {};
}

// Copies the attributes but neither the items nor the laid-out position. With includeSize the
// wanted size is shared out by the divisors: a best width of 100 with divColSpan 3 gives 33, and
// -50 gives -16. A divisor of 0 copies the size whole.
void TQXTableCellData::AssignAttributesFrom(
    const TQXTableCellData& cell, bool includeSize, int divColSpan, int divRowSpan)
{
    FColor = cell.FColor;
    FBorderColor = cell.FBorderColor;
    FBorderLightColor = cell.FBorderLightColor;
    FOpacity = cell.FOpacity;
    FVisibleBorders->Assign(cell.FVisibleBorders.get());
    FVAlign = cell.FVAlign;
    SetBackgroundImage(cell.GetBackgroundImage());
    if (cell.FBackgroundProperties) {
        BackgroundPropertiesAllocate();
        FBackgroundProperties->Assign(cell.FBackgroundProperties.get());
        // Frees the copy again if the source had neither a picture nor a property that differs
        // from its default.
        BackgroundPropertiesFinalize();
    } else
        FBackgroundProperties.reset();
    FRotation = cell.FRotation;
    FOptions = cell.FOptions;
    // The store is cloned, so later changes to one cell's strings do not reach the other.
    FStrings = cell.FStrings ? std::make_unique<TQXCellStrings>(*cell.FStrings) : nullptr;
    FIgnoreContentHeight = cell.FIgnoreContentHeight;
    if (includeSize) {
        // C++ division truncates toward zero, as the stored sizes expect.
        FBestWidth = divColSpan != 0 ? cell.FBestWidth / divColSpan : cell.FBestWidth;
        FBestHeight = divRowSpan != 0 ? cell.FBestHeight / divRowSpan : cell.FBestHeight;
    }
}

// Takes over the result of a layout, not the wanted BestWidth and BestHeight, which
// AssignAttributesFrom handles.
void TQXTableCellData::AssignSizeFrom(const TQXTableCellData& cell)
{
    FLeft = cell.FLeft;
    FTop = cell.FTop;
    FWidth = cell.FWidth;
    FHeight = cell.FHeight;
}

// --- Position and content

TQXTableRow* TQXTableCellData::GetRow() const
{
    // The static cast relies on the constructor and SetRow, which accept only a TQXTableRow as the
    // list. Testing ContainerUndoItem first hides any row from a cell that belongs to an undo
    // record.
    return ContainerUndoItem ? nullptr : static_cast<TQXTableRow*>(List());
}

TQXTableItemInfo* TQXTableCellData::GetTable() const
{
    auto* row = GetRow();
    // A row that is not part of a row collection has no table either.
    return row && row->Rows() ? row->Rows()->Table() : nullptr;
}

void TQXTableCellData::SetRow(TQXTableRow* row)
{
    SetList(row);
}

// Reports where the cell sits: the table's item number in the parent, and a location made of row
// and column. Without a table all three numbers stay -1, but a location is still created.
void TQXTableCellData::GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location)
{
    int row = -1;
    int col = -1;
    parentItemNo = -1;
    if (auto* table = GetTable()) {
        table->GetCellPosition(this, row, col);
        parentItemNo = table->GetMyItemNo();
    }
    location = fw::Make<TQXTableStoreSubQXData>(row, col);
}

TCustomQXItemInfo* TQXTableCellData::GetOwnerItem()
{
    return GetTable();
}

bool TQXTableCellData::KeepTogether()
{
    auto* row = GetRow();
    return row && row->FKeepTogether;
}

TQXOptions TQXTableCellData::GetOptions()
{
    TQXOptions options;
    if (auto* parent = GetParentData())
        options = parent->GetOptions();
    // The cell follows its parent document in everything but this option, which is taken out even
    // if the parent has it.
    options.Exclude(qxoClientTextWidth);
    return options;
}

// The tree's lists are open to a cell only while its table has an item number in a document, or
// while Dispose is clearing the cell. Otherwise the three list getters below return null even with
// allowCreate, so callers have to accept null.
bool TQXTableCellData::ReachesTreeLists()
{
    auto* table = GetTable();
    return table && (FFreeingItems || table->GetMyItemNo() >= 0);
}

TQXSeqList* TQXTableCellData::GetSeqList(bool allowCreate)
{
    return ReachesTreeLists() ? TQXItemFormattedData::GetSeqList(allowCreate) : nullptr;
}

TQXMarkerList* TQXTableCellData::GetMarkers(bool allowCreate)
{
    return ReachesTreeLists() ? TQXItemFormattedData::GetMarkers(allowCreate) : nullptr;
}

TQXPrintFieldList* TQXTableCellData::GetPrintFieldList(bool allowCreate)
{
    return ReachesTreeLists() ? TQXItemFormattedData::GetPrintFieldList(allowCreate) : nullptr;
}

TQXStyle* TQXTableCellData::GetQXStyle()
{
    // The row is asked first; a cell without one falls back to the inherited lookup.
    if (auto* row = GetRow())
        return row->GetQXStyle();
    return TQXItemFormattedData::GetQXStyle();
}

// Moves count items, starting at first, to the end of the target without copying them. The caller
// has to make sure that the range exists, as it is not checked here.
void TQXTableCellData::MoveItemsTo(TQXTableCellData& target, int first, int count)
{
    for (int i = 0; i < count; ++i) {
        // The index stays the same because each extraction moves the next item down: with first 2
        // and count 3, items 2, 3 and 4 are all taken at index 2.
        auto* item = GetItem(first);
        // The record leaves this chain with its item; the target adds it to its own.
        if (item->Checkpoint)
            UnlinkCheckpoint(item->Checkpoint, true);
        auto owned = Items()->Extract(first);
        // The text is copied out before the call, since the item that holds it is moved away in
        // the same call.
        TQXUnicodeString text = owned->ItemText;
        target.AddItemAsIs(std::move(text), std::move(owned));
    }
    // The checkpoints that stay behind still carry the item numbers from before the extraction.
    UpdateCPItemNo();
}

// Hands the cell over to an undo record. The thumbnail, the table's pointer to the cell and the
// special items are dealt with first, because they are reached through the row.
void TQXTableCellData::MovingToUndoList(TQXUndoInfo* containerUndoItem)
{
    if (FBackgroundProperties && FBackgroundProperties->HasThumbnail()) {
        if (auto* props = GetRootProperties())
            if (auto* cache = props->GetThumbnailCache())
                cache->RemoveThumbnail(this);
        FBackgroundProperties->FreeThumbnail();
    }
    RemoveFromLiveSpelling();
    if (auto* table = GetTable())
        table->ForgetCellMovedAbove(this);
    // The list markers, sequences and fields of a cell kept by a record leave the tree's lists while the cell
    // still reaches them: the record frees the cell without its row, when it asks no list.
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        item->MovingToUndoList(i, this, containerUndoItem);
        DoOnDeleteSpecialItem(item, false);
    }
    // From here on GetRow and GetTable return null and the list getters give nothing, so no step
    // that needs the tree may follow.
    ContainerUndoItem = containerUndoItem;
    SetList(nullptr);
}

void TQXTableCellData::MovingFromUndoList()
{
    // Has to be cleared first, or GetRow would go on reporting null and the items could not enter
    // the tree's lists. The row itself is not restored here; that is the work of SetRow.
    ContainerUndoItem = nullptr;
    // Back in its row, in document order, so that each marker finds the one before it in the list.
    for (int i = 0; i < GetItemCount(); ++i) {
        DoOnAddSpecialItem(i);
        GetItem(i)->MovingFromUndoList(i, this);
    }
}

bool TQXTableCellData::HasData(bool checkStyles)
{
    auto* data = GetQXData();
    const int count = data->GetItemCount();
    if (count > 1)
        return true;
    if (count == 0)
        return false;
    auto* item = data->GetItem(0);
    if (item->Checkpoint)
        return true;
    if (checkStyles)
        return item->StyleNo != 0 || item->ParaNo != 0 || !item->ItemText.empty();
    return item->StyleNo < 0 || !item->ItemText.empty();
}

// One protected item is enough to refuse: text through the delete protection of its style, other
// items through their own CanBeDeleted. Without a style sheet there is no protection to look up,
// and the answer is true.
bool TQXTableCellData::CanClear()
{
    auto* style = GetQXStyle();
    if (!style)
        return true;
    for (int i = 0; i < GetItemCount(); ++i) {
        auto* item = GetItem(i);
        if (item->StyleNo >= 0) {
            if (style->TextStyles()->Items(item->StyleNo)->Protection.Has(qxprDeleteProtect))
                return false;
        } else if (auto* nonText = dynamic_cast<TQXNonTextItemInfo*>(item); nonText && !nonText->CanBeDeleted())
            return false;
    }
    return true;
}

// --- Sizes

float TQXTableCellData::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, float minLineWidth)
{
    // GetQXData may give another document than this cell, so the content is read through it and
    // not from the cell's own items.
    auto* data = GetQXData();
    if (data->GetItemCount() == 0 || data->IsVerticalText())
        return 0;
    if (data->GetItemCount() == 1 && data->GetItem(0)->StyleNo >= 0 && data->GetItem(0)->ItemText.empty()) {
        auto* style = GetQXStyle();
        if (!style)
            return 0;
        auto* para = style->ParaStyles()->Items(data->GetItem(0)->ParaNo);
        const float ppi = GetPixelsPerInch();
        return style->GetAsDevicePixelsX(para->LeftIndent, sad, ppi, minLineWidth, false)
            + style->GetAsDevicePixelsX(para->RightIndent, sad, ppi, minLineWidth, false)
            + style->GetAsDevicePixelsX(para->FirstIndent, sad, ppi, minLineWidth, false);
    }
    auto* formatted = dynamic_cast<TCustomQXFormattedData*>(data);
    if (!formatted)
        return 0;
    float result = formatted->CalculateMinDocWidthPlus(-1, sad, qxCanvas);
    // A cell that holds its own content never reports a zero width here, but 10 instead. Another
    // document's zero is passed on.
    if (formatted == this && result == 0 && !IsVerticalText())
        result = 10;
    return result;
}

namespace {
// A round is the calling thread's, as the documents that it formats are; its number is unique in the process.
thread_local int gMeasureDepth = 0;
thread_local std::uint64_t gMeasureRound = 0;
// Shared by all threads, so that two threads never get the same round number.
std::atomic<std::uint64_t> gRoundsBegun = 0;

// The old hash takes part in each step, so the order of the values matters as well as the values.
// The added constant makes even a zero value change a zero hash.
void Mix(std::uint64_t& hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
}

/// Folds every published value of `object` into `hash`: nested objects and collections item by item, component
/// references not at all.
void MixPublished(const fw::TObject& object, std::uint64_t& hash, int depth)
{
    // Objects are followed down to depth 8, with the style sheet at depth 0. The limit also ends
    // the recursion if objects refer to each other in a circle.
    constexpr int maxDepth = 8;
    if (depth > maxDepth)
        return;
    for (const fw::TPropInfo* prop : fw::PublishedProperties(object.ClassType())) {
        switch (prop->Kind()) {
        case fw::pkInteger:
        case fw::pkBoolean:
        case fw::pkEnumeration:
            Mix(hash, static_cast<std::uint64_t>(prop->GetOrdinal(object)));
            break;
        case fw::pkSet:
            for (std::uint64_t word : prop->GetSet(object))
                Mix(hash, word);
            break;
        case fw::pkFloat:
            // The bits are hashed, not the number, so 0.0 and -0.0 count as different.
            Mix(hash, std::bit_cast<std::uint64_t>(prop->GetFloat(object)));
            break;
        case fw::pkString:
            Mix(hash, std::hash<TQXUnicodeString>{}(prop->GetString(object)));
            break;
        case fw::pkAnsiString:
            Mix(hash, std::hash<fw::AnsiString>{}(prop->GetAnsiString(object)));
            break;
        case fw::pkObject:
            if (const fw::TObject* nested = prop->GetObject(object))
                MixPublished(*nested, hash, depth + 1);
            break;
        case fw::pkCollection:
            if (const auto* collection = dynamic_cast<const fw::TCollection*>(prop->GetObject(object))) {
                // With the count in the hash, an item that moves from the end of one collection to
                // the start of the next still changes the result.
                Mix(hash, static_cast<std::uint64_t>(collection->Count()));
                for (int i = 0; i < collection->Count(); ++i)
                    MixPublished(*collection->Items(i), hash, depth + 1);
            }
            break;
        case fw::pkVariant: {
            const fw::Variant value = prop->GetVariant(object);
            // The kind goes in first, so a null value and an empty string give different hashes
            // although a null adds no text.
            Mix(hash, value.Kind());
            if (!value.IsUnassignedOrNull())
                Mix(hash, std::hash<TQXUnicodeString>{}(value.AsString()));
            break;
        }
        // Nothing is mixed in for these kinds, so a change in a string list leaves the stamp as it
        // was, like a change of a component reference.
        case fw::pkComponent:
        case fw::pkStringList:
            break;
        }
    }
}

} // namespace

// Rounds nest, and only the outermost takes a new number: a round opened inside round 5 raises the
// depth to 2 and stays round 5. The first number is 1, which leaves 0 free to mean that no round
// is open. Relaxed ordering is enough, as the counter only has to give unique numbers.
TQXCellMeasureRound::TQXCellMeasureRound()
{
    if (gMeasureDepth++ == 0)
        gMeasureRound = gRoundsBegun.fetch_add(1, std::memory_order_relaxed) + 1;
}

TQXCellMeasureRound::~TQXCellMeasureRound()
{
    // The number is left in place; Current returns 0 as soon as the depth is back at 0.
    --gMeasureDepth;
}

std::uint64_t TQXCellMeasureRound::Current()
{
    return gMeasureDepth > 0 ? gMeasureRound : 0;
}

// Hashes the style sheet, at most once in a row for the same sheet within a round. The sheet must
// not change while a round is open, because the kept stamp would be returned regardless. The
// result is never 0, which KeptMinWidth reads as no stamp taken.
std::uint64_t TQXCellMeasureRound::StyleStamp(const TQXStyle* style)
{
    if (!style)
        return 1;
    thread_local std::uint64_t keptRound = 0;
    thread_local const TQXStyle* keptStyle = nullptr;
    thread_local std::uint64_t keptStamp = 0;
    const std::uint64_t round = Current();
    // Outside a round nothing says that the sheet has stayed the same, so the hash is computed on
    // each call.
    if (round != 0 && round == keptRound && style == keptStyle)
        return keptStamp;
    std::uint64_t stamp = 0;
    MixPublished(*style, stamp, 0);
    if (stamp == 0)
        stamp = 1;
    keptRound = round;
    keptStyle = style;
    keptStamp = stamp;
    return stamp;
}

void TQXTableCellData::ForgetMinWidth()
{
    // The table's layout was computed from this width, so it is dropped together with it.
    ForgetOwnMinWidth();
    if (TQXTableItemInfo* table = GetTable())
        table->ForgetLayout();
}

// Returns the minimum width from a record when one still holds, and otherwise measures and records
// it. A record is trusted for the rest of its round, or in later rounds if the caller reformats
// for a cell editor and the style sheet has the same stamp.
float TQXTableCellData::KeptMinWidth(
    const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, float minLineWidth, bool editorReformatting)
{
    // Widths for another device, or of a document other than the cell's own, are not kept, and the
    // records there are dropped too.
    if (sad || GetQXData() != this) {
        ForgetOwnMinWidth();
        return GetMinWidth(sad, qxCanvas, minLineWidth);
    }
    TQXStyle* style = GetQXStyle();
    const std::uint64_t round = TQXCellMeasureRound::Current();
    auto& kept = FKeptMinWidths;
    const TQXCanvasMeasureKey canvasKey = TQXCanvasMeasureKey::Of(qxCanvas);
    // The record of this kind of canvas: the newest, the older, or none.
    TKeptMinWidth* found = nullptr;
    for (TKeptMinWidth* record : {&kept.Newest, kept.Older.get()})
        if (record && record->Valid && record->SameCanvas(canvasKey)) {
            found = record;
            break;
        }
    // The canvas alone is not enough: another style sheet or minimum line width also makes the
    // value useless.
    if (found && found->Style == style && found->MinLineWidth == minLineWidth) {
        // Round 0 means that no round was open when the record was made or is open now, so it must
        // not count as a match.
        if (round != 0 && found->Round == round)
            return found->Value;
        if (editorReformatting && found->StyleStamp != 0 && found->StyleStamp == TQXCellMeasureRound::StyleStamp(style))
            return found->Value;
    }
    const float w = GetMinWidth(sad, qxCanvas, minLineWidth);
    // The newest in front; a new canvas pushes out the other one.
    if (found != &kept.Newest && kept.Newest.Valid) {
        // With canvas A in front and B behind, a new measurement for B exchanges the two, while
        // one for C leaves C in front of A and drops B. An outdated record in front for the same
        // canvas is simply overwritten.
        if (!kept.Older)
            kept.Older = std::make_unique<TKeptMinWidth>();
        *kept.Older = kept.Newest;
    }
    // Only a change in the table's cell editor compares stamps. The hash costs the size of the sheet, which
    // grows with the document, so taking it for the cells of every table would make a load cost the page's
    // tables times its styles.
    const TQXTableItemInfo* table = GetTable();
    // A stamp of 0 limits the record to its own round, as the comparison above refuses it.
    const std::uint64_t stamp = table && table->InplaceEditor() ? TQXCellMeasureRound::StyleStamp(style) : 0;
    kept.Newest = {.Style = style,
        .StyleStamp = stamp,
        .Round = round,
        .CanvasKind = canvasKey.Kind,
        .CanvasScale = canvasKey.Scale,
        .MinLineWidth = minLineWidth,
        .Value = w,
        .CanvasVector = canvasKey.Vector,
        .Valid = true};
    return w;
}

bool TQXTableCellData::ContentAffectsWidth()
{
    if (IsVerticalText())
        return false;
    auto* table = GetTable();
    // A cell without a table has no option to consult and lets its content count.
    return !table || !table->Options().Has(qxtoIgnoreContentWidth);
}

bool TQXTableCellData::ContentAffectsHeight()
{
    if (IsVerticalText())
        return false;
    // Content can be ignored only if a positive best height takes its place. With FBestHeight 0
    // the answer is true even when the table or the cell asks to ignore it, so the row cannot
    // collapse.
    if (FBestHeight <= 0)
        return true;
    auto* table = GetTable();
    const bool tableIgnores = table && table->Options().Has(qxtoIgnoreContentHeight);
    return !tableIgnores && !FIgnoreContentHeight;
}

namespace {

// Without a style sheet the value is returned unconverted, and without a table the minimum line
// width is taken as 1.
float CellPixels(TQXTableCellData& cell, TQXStyleLength value)
{
    auto* style = cell.GetQXStyle();
    auto* table = cell.GetTable();
    if (!style)
        return static_cast<float>(value);
    return style->GetAsPixels(value, cell.GetPixelsPerInch(), table ? table->MinLineWidth() : 1);
}

} // namespace

// The best height is a lower limit, not a fixed size: content of 40 pixels with a best height of
// 60 gives 60, and content of 80 gives 80. Ignored content counts as 0, so the best height decides
// alone.
float TQXTableCellData::GetCellHeight()
{
    float h = 0;
    if (ContentAffectsHeight()) {
        auto* data = dynamic_cast<TCustomQXFormattedData*>(GetQXData());
        if (data && data != this) {
            auto* table = GetTable();
            // The height of another document is reduced by the padding above and below; the cell's
            // own DocumentHeight is used as it is.
            h = data->DocumentHeight - 2 * CellPixels(*this, table ? table->CellVPadding() : 0);
        } else
            h = DocumentHeight;
    }
    if (FBestHeight > 0) {
        const float best = CellPixels(*this, FBestHeight);
        if (best > h)
            return best;
    }
    return h;
}

float TQXTableCellData::GetWidth()
{
    auto* table = GetTable();
    // The padding lies on both sides: a cell 100 wide with 5 pixels of padding leaves 90 for the
    // text.
    return FWidth - 2 * CellPixels(*this, table ? table->CellHPadding() : 0);
}

float TQXTableCellData::GetHeight()
{
    auto* table = GetTable();
    return FHeight - 2 * CellPixels(*this, table ? table->CellVPadding() : 0);
}

// --- Colours and background

void TQXTableCellData::SetColor(fw::TAlphaColor value)
{
    FColor = value;
    if (auto* table = GetTable())
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(table->Rows()->FMainQXData))
            data->ResetAniBackground();
}

void TQXTableCellData::SetOpacity(TQXOpacity value)
{
    FOpacity = value;
    if (auto* table = GetTable())
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(table->Rows()->FMainQXData))
            data->ResetAniBackground();
}

void TQXTableCellData::SetVisibleBorders(const TQXBooleanRect* value)
{
    FVisibleBorders->Assign(value);
}

TQXGraphicFM* TQXTableCellData::GetBackgroundImage() const
{
    return FBackgroundProperties ? FBackgroundProperties->GetImage() : nullptr;
}

TQXGraphicHolder* TQXTableCellData::GetBackgroundImageGraphicHolder() const
{
    return FBackgroundProperties ? FBackgroundProperties->GraphicHolder() : nullptr;
}

bool TQXTableCellData::HasBackgroundImage() const
{
    // The properties can exist without a picture, for instance to hold a background style, so
    // testing the pointer alone would not do.
    return FBackgroundProperties && !FBackgroundProperties->IsEmptyImage();
}

// Setters call this before they change a property and BackgroundPropertiesFinalize afterwards, so
// that a cell with a plain background ends up without the object.
void TQXTableCellData::BackgroundPropertiesAllocate()
{
    if (!FBackgroundProperties)
        FBackgroundProperties = fw::Make<TQXBackgroundProperties>(false, nullptr);
}

// May free the properties, so pointers to them or to their picture must not be used after this
// call.
void TQXTableCellData::BackgroundPropertiesFinalize()
{
    if (FBackgroundProperties && FBackgroundProperties->IsEmptyImage()
        && FBackgroundProperties->AreAllPropertiesDefault())
        FBackgroundProperties.reset();
}

namespace {

void ResetTableAniBackground(TQXTableCellData& cell)
{
    if (auto* table = cell.GetTable())
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(table->Rows()->FMainQXData))
            data->ResetAniBackground();
}

/// A cell editor lets the cell's background show through: it is painted again when that changes.
void RepaintCellEditor(TQXTableCellData& cell)
{
    if (fw::TControl* editor = cell.GetEditor())
        editor->Repaint();
}

} // namespace

void TQXTableCellData::SetBackgroundImage_(const TQXGraphicFM* value, bool /*copy*/)
{
    if (value == GetBackgroundImage())
        return;
    // An empty picture does not create the properties, but like null it still replaces a picture
    // that is already there.
    if (value && value->Width() > 0 && value->Height() > 0)
        BackgroundPropertiesAllocate();
    if (FBackgroundProperties) {
        auto* table = GetTable();
        // A cell outside a table passes a null document.
        FBackgroundProperties->AssignImage(
            value, BackgroundDocumentOf(table ? table->Rows()->FMainQXData : nullptr), this);
        BackgroundPropertiesFinalize();
    }
    RepaintCellEditor(*this);
    ResetTableAniBackground(*this);
}

TQXItemBackgroundStyle TQXTableCellData::GetBackgroundStyle() const
{
    return FBackgroundProperties ? FBackgroundProperties->GetItemBackgroundStyle() : qxbsColor;
}

void TQXTableCellData::SetBackgroundStyle(TQXItemBackgroundStyle value)
{
    if (value == GetBackgroundStyle())
        return;
    // A cell without properties already reports qxbsColor, so nothing needs to be allocated for
    // it.
    if (value != qxbsColor)
        BackgroundPropertiesAllocate();
    if (FBackgroundProperties) {
        // The thumbnail was made for the old style. It leaves the cache before it is freed, and is
        // freed even if no cache can be reached.
        if (FBackgroundProperties->HasThumbnail()) {
            if (auto* props = GetRootProperties())
                if (auto* cache = props->GetThumbnailCache())
                    cache->RemoveThumbnail(this);
            FBackgroundProperties->FreeThumbnail();
        }
        FBackgroundProperties->SetItemBackgroundStyle(value);
        BackgroundPropertiesFinalize();
    }
    RepaintCellEditor(*this);
    ResetTableAniBackground(*this);
}

void TQXTableCellData::SetBackgroundProperties(const TQXBackgroundProperties* value)
{
    // Null resets existing properties instead of creating new ones; the final call then frees them
    // if nothing worth keeping is left.
    if (value) {
        BackgroundPropertiesAllocate();
        FBackgroundProperties->Assign(value);
    } else if (FBackgroundProperties)
        FBackgroundProperties->ResetProperties();
    BackgroundPropertiesFinalize();
}

void TQXTableCellData::SaveBackgroundImageToStream(fw::TStream& stream)
{
    // Without background properties nothing is written, so the reader cannot count on finding a
    // picture in the stream.
    if (auto* holder = GetBackgroundImageGraphicHolder())
        holder->SaveToStream(stream, false);
}

void TQXTableCellData::SaveBackgroundImageToFile(const TQXUnicodeString& fileName)
{
    if (auto* holder = GetBackgroundImageGraphicHolder())
        holder->SaveToFile(fileName);
}

// --- Units

void TQXTableCellData::ConvertToDifferentUnits(TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool convertItems)
{
    TQXItemFormattedData::ConvertToDifferentUnits(oldUnits, newUnits, convertItems);
    auto* style = GetQXStyle();
    if (!style)
        return;
    FBestHeight = style->GetAsDifferentUnitsEx(FBestHeight, oldUnits, newUnits);
    // A best width of zero or less is kept as it is and not treated as a length in the old units.
    if (FBestWidth > 0)
        FBestWidth = style->GetAsDifferentUnitsEx(FBestWidth, oldUnits, newUnits);
}

} // namespace folian
