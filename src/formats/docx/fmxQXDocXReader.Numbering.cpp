/*
 * Reads the numbering part into the list table and the list override table, and later completes
 * the lists that borrow their levels through a list style. Picture bullets are kept by id,
 * definitions become lists whose levels are filled in full, and instances point to a list by its
 * index and mark only what they change. Two later passes work over the finished tables: one gives
 * a size to levels that have none, the other follows style links from list to list and copies the
 * levels. The link pass needs the list styles as well as both tables to be loaded.
 */
#include "formats/docx/fmxQXDocXReader.h"

#include "formats/rtf/fmxQXRTF.PropertyValues.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "graphics/fmxQXGrHandler.h"

namespace folian {

namespace {

/// The largest picture bullet that is inflated.
constexpr std::int64_t MaxBulletPictureSize = std::int64_t{16} << 20;

TQXRTFAlignment LevelJustification(const TQXXMLNode& node)
{
    return GetParaAlignment(QXOOXML_GetNodeValue(node));
}

} // namespace

bool TQXDocXReader::LoadLists(const TQXXMLDocumentRef& document)
{
    // The table is emptied before the root is checked, so a part with another root returns false
    // and leaves no lists behind.
    ListTable().Clear();
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "w:numbering")
        return false;
    // Bullets before definitions before instances, whatever their order in the part.
    for (const TQXXMLNode& child : root.Elements())
        if (child.Name() == "w:numPicBullet")
            AddNumPicBullet(child);
    // Levels resolve their picture bullets while they load, so the bullets must be registered by
    // now. In the same way an instance looks up its definition at once and would not find one that
    // came later.
    for (const TQXXMLNode& child : root.Elements())
        if (child.Name() == "w:abstractNum")
            AddList(child);
    for (const TQXXMLNode& child : root.Elements())
        if (child.Name() == "w:num")
            AddListOverride(child);
    return true;
}

void TQXDocXReader::AddNumPicBullet(const TQXXMLNode& element)
{
    // The entry is added even when no shape follows. Its picture id then stays unset, and
    // GetNumPicBulletGraphic gives no graphic for it.
    TQXOOXMLNumPicBullet& bullet = FNumPics.Add(element.Attribute("w:numPicBulletId"));
    const TQXXMLNode shape = FindChildNode(FindChildNode(element, "w:pict", QXOOXML_NS_W), "v:shape", QXOOXML_NS_V);
    if (!shape)
        return;
    fw::Owned<TQXStringList> declarations;
    if (QX_CSSToStringList(shape.Attribute("style"), declarations)) {
        std::int64_t emu = 0;
        // A length that can't be read leaves the entry's own width in place; the height is treated
        // alike and doesn't depend on the width.
        if (QX_CSSLengthToEMU(declarations->GetUnicodeValue(u"width"), emu))
            bullet.WidthEMU = emu;
        if (QX_CSSLengthToEMU(declarations->GetUnicodeValue(u"height"), emu))
            bullet.HeightEMU = emu;
    }
    // This is a relationship id, not a path. It is resolved only when a level asks for the
    // graphic.
    if (const TQXXMLNode image = FindChildNode(shape, "v:imagedata", QXOOXML_NS_V))
        bullet.FPicId = image.Attribute("r:id");
}

void TQXDocXReader::AddList(const TQXXMLNode& element)
{
    auto owned = std::make_unique<TQXOOXMLList>();
    TQXOOXMLList& list = *owned;
    // The table takes ownership here. The reference stays usable because the list is a separate
    // heap object that only changes hands.
    ListTable().Add(fw::Owned<TQXRTFList97>(owned.release()));
    list.Simple = QXOOXML_GetAttrNodeValue(element, "w:multiLevelType") == u"singleLevel";
    // The levels are made before any is read, since LoadListLevel fills existing levels and drops
    // an index beyond them. In a single level list an element for level 1 is therefore ignored.
    list.AddNew(list.Simple ? 1 : QXRTFMaxListLevels);
    list.Id = GetAttributeInt(element, "w:abstractNumId", 0);
    int position = 0;
    // The counter supplies the level for an element without w:ilvl: the first counts as 0, the
    // second as 1. It advances for elements that give their own index too.
    for (const TQXXMLNode& child : element.Elements())
        if (child.Name() == "w:lvl")
            LoadListLevel(child, list, position++);
    // Only noted here; the style may point to a list that isn't in the table yet, so LinkedList
    // resolves it later.
    list.FStyleId = QXOOXML_GetAttrNodeValue(element, "w:numStyleLink");
}

void TQXDocXReader::LoadListLevel(const TQXXMLNode& element, TQXOOXMLList& list, int defaultIndex)
{
    const int index = GetAttributeInt(element, "w:ilvl", defaultIndex);
    if (index < 0 || index >= list.Count())
        return;
    TQXRTFListLevel97& level = *list.Get(index);
    level.Start = QXOOXML_GetNodeIntValue(FindChildNode(element, "w:start", QXOOXML_NS_W), 1);
    level.Alignment = LevelJustification(FindChildNode(element, "w:lvlJc", QXOOXML_NS_W));
    // Only an explicit 0 stops the restart. When the element is missing the default is the index
    // plus one, for example 3 for level 2, which can't be 0.
    level.NoRestart = QXOOXML_GetNodeIntValue(FindChildNode(element, "w:lvlRestart", QXOOXML_NS_W), index + 1) == 0;
    level.Follow = QXOOXML_GetListLevelFollow(QXOOXML_GetAttrNodeValue(element, "w:suff"));
    level.Legal = QXOOXML_GetAttrNodeBoolValue(element, "w:isLgl");
    level.Text = QXOOXML_DecodeListText(QXOOXML_GetAttrNodeValue(element, "w:lvlText"));
    // Filled by the call but not used: a definition sets its levels outright, and only overrides
    // keep account of what they define.
    TQXRTFMarkerProps97 indents;
    QXOOXML_GetListIndents(FindChildNode(element, "w:pPr", QXOOXML_NS_W), level.LeftIndentTw, level.FirstIndentTw,
        level.TabPosTw, indents);
    // This must follow the decoding of the text, because an unusable number format turns the level
    // into a bullet and discards that text.
    if (!QXOOXML_GetListNumFormat(QXOOXML_GetAttrNodeValue(element, "w:numFmt"), level.ListType)) {
        level.ListType = rtf_pn_Bullet;
        level.Text.clear();
    }
    level.SetGraphic(GetNumPicBulletGraphic(QXOOXML_GetAttrNodeValue(element, "w:lvlPicBulletId")));
    if (const TQXXMLNode runProps = FindChildNode(element, "w:rPr", QXOOXML_NS_W)) {
        TQXRTFMarkerProps fontProps;
        QXOOXML_GetListFont(runProps, level, FColorSchemeMapping, fontProps);
        // Set after QXOOXML_GetListFont, so the name resolved from w:rFonts is the one that stays.
        if (const TQXXMLNode fonts = FindChildNode(runProps, "w:rFonts", QXOOXML_NS_W))
            level.FontName = GetNodeFontName(fonts, u"");
    }
}

void TQXDocXReader::AddListOverride(const TQXXMLNode& element)
{
    TQXRTFListOverride97& listOverride = *ListOverrideTable().AddNew();
    listOverride.Number = GetAttributeInt(element, "w:numId", 0);
    // The instance stores the index of the definition in the list table, not its id. Anything that
    // reorders the table after this would break the reference.
    listOverride.ListIndex
        = ListTable().FindList(QXOOXML_GetNodeIntValue(FindChildNode(element, "w:abstractNumId", QXOOXML_NS_W), 0));
    // Only direct w:lvl children take part in this count. A w:lvlOverride names its level itself
    // and falls back to 0.
    int position = 0;
    for (const TQXXMLNode& child : element.Elements()) {
        if (child.Name() == "w:lvl")
            AddListOverrideLevel(child, listOverride, position++);
        else if (child.Name() == "w:lvlOverride")
            AddListLevelOverride(child, listOverride);
    }
}

void TQXDocXReader::AddListOverrideLevel(
    const TQXXMLNode& element, TQXRTFListOverride97& listOverride, int defaultIndex)
{
    const int index = GetAttributeInt(element, "w:ilvl", defaultIndex);
    if (index < 0 || index >= QXRTFMaxListLevels)
        return;
    // Fills the gap up to the wanted level. For index 3 in an empty override four levels are
    // added, and the first three stay without changes of their own.
    while (listOverride.Count() < index + 1)
        listOverride.AddNew();
    LoadOverrideLevelProperties(element, listOverride.Get(index)->GetListLevel(), index);
}

void TQXDocXReader::AddListLevelOverride(const TQXXMLNode& element, TQXRTFListOverride97& listOverride)
{
    const int index = GetAttributeInt(element, "w:ilvl", 0);
    if (index < 0 || index >= QXRTFMaxListLevels)
        return;
    while (listOverride.Count() < index + 1)
        listOverride.AddNew();
    TQXRTFListOverrideLevel97& levelOverride = *listOverride.Get(index);
    // A new start value and a new format are independent. An override may carry just one of them,
    // and each sets its own flag.
    if (const TQXXMLNode start = FindChildNode(element, "w:startOverride", QXOOXML_NS_W)) {
        levelOverride.UseStart = true;
        levelOverride.Start = QXOOXML_GetNodeIntValue(start, 1);
    }
    if (const TQXXMLNode level = FindChildNode(element, "w:lvl", QXOOXML_NS_W)) {
        levelOverride.OverrideFormat = true;
        LoadOverrideLevelProperties(level, levelOverride.GetListLevel(), index);
    }
}

// Unlike LoadListLevel this touches only what the element contains, and marks each property it
// sets in one of the two sets. A property added here without its mark would be stored but not
// recognised as overridden.
void TQXDocXReader::LoadOverrideLevelProperties(const TQXXMLNode& element, TQXRTFListLevel97& level, int index)
{
    for (const TQXXMLNode& child : element.Elements()) {
        const std::optional<TOOXMLListLevelProp> prop = GetListLevelProperty(child.Name());
        if (!prop)
            continue;
        switch (*prop) {
        case rllpIsLgl:
            level.Legal = QXOOXML_GetNodeBoolValue(child);
            level.DefinedProperties97.Include(rtfmp_Legal);
            break;
        case rllpLvlJc:
            level.Alignment = LevelJustification(child);
            level.DefinedProperties.Include(rtfmp_Alignment);
            break;
        case rllpLvlPicBulletId:
            level.SetGraphic(GetNumPicBulletGraphic(QXOOXML_GetNodeValue(child)));
            level.DefinedProperties97.Include(rtfmp_Graphic);
            break;
        case rllpLvlRestart:
            level.NoRestart = QXOOXML_GetNodeIntValue(child, index + 1) == 0;
            level.DefinedProperties97.Include(rtfmp_NoRestart);
            break;
        case rllpLvlText:
            level.Text = QXOOXML_DecodeListText(QXOOXML_GetNodeValue(child));
            level.DefinedProperties97.Include(rtfmp_Text);
            break;
        case rllpNumFmt:
            // Marked, so that a format override changes the number format.
            level.DefinedProperties.Include(rtfmp_ListType);
            // The fallback to a bullet clears the text, and that is a change as well, so the text
            // is marked along with the format.
            if (!QXOOXML_GetListNumFormat(QXOOXML_GetNodeValue(child), level.ListType)) {
                level.ListType = rtf_pn_Bullet;
                level.Text.clear();
                level.DefinedProperties97.Include(rtfmp_Text);
            }
            break;
        case rllpPPr:
            // The level's own set is handed over here, where a definition passes one that is
            // thrown away.
            QXOOXML_GetListIndents(
                child, level.LeftIndentTw, level.FirstIndentTw, level.TabPosTw, level.DefinedProperties97);
            break;
        case rllpRPr: {
            TQXRTFMarkerProps fontProps;
            QXOOXML_GetListFont(child, level, FColorSchemeMapping, fontProps);
            level.DefinedProperties += fontProps;
            if (const TQXXMLNode fonts = FindChildNode(child, "w:rFonts", QXOOXML_NS_W)) {
                level.FontName = GetNodeFontName(fonts, u"");
                // An empty name is not marked, so it doesn't count as a font change.
                if (!level.FontName.empty())
                    level.DefinedProperties.Include(rtfmp_FontIndex);
            }
            break;
        }
        case rllpStart:
            level.Start = QXOOXML_GetNodeIntValue(child, 1);
            level.DefinedProperties.Include(rtfmp_Start);
            break;
        case rllpSuff:
            level.Follow = QXOOXML_GetListLevelFollow(QXOOXML_GetNodeValue(child));
            level.DefinedProperties97.Include(rtfmp_Follow);
            break;
        }
    }
}

// Follows the bullet id to its entry, the entry's relationship id to a target, and the target to
// the bytes of the part. A break anywhere in the chain gives null, which the callers pass on to
// the level as having no graphic.
fw::Owned<TQXGraphicFM> TQXDocXReader::GetNumPicBulletGraphic(fw::UnicodeView id)
{
    if (id.empty())
        return nullptr;
    const int index = FNumPics.GetEntry(id);
    if (index < 0 || FNumPics.Get(index).FPicId.empty())
        return nullptr;
    const TQXOOXMLRelation* relation = FListImages.Find(FNumPics.Get(index).FPicId);
    // Only a picture stored in the package can be extracted; a relation to an external target
    // gives no graphic.
    if (!relation || relation->External || relation->Target.empty())
        return nullptr;
    // The limit is 16 shifted by 20 bits, which is 16777216 bytes. No stream means no bullet
    // picture, not a failed load.
    std::unique_ptr<TQXMemoryStream> stream = ExtractPart(relation->Target, MaxBulletPictureSize);
    if (!stream)
        return nullptr;
    stream->SetPosition(0);
    return QXGraphicHandler().LoadFromStream(*stream);
}

// Expects the lists and the document defaults to be loaded. A default of 22 half points gives 11.
// FontSizeDefined stays false, so the level still counts as one without a size of its own.
void TQXDocXReader::SizeUnsizedListLevels()
{
    // A marker that its level does not size is drawn at the size of the text that nothing else sizes: the
    // document defaults' size, or the format's 10 pt; the paragraph mark may size it later.
    const int points = rtfvalues::HalfPointsToPoints(FDefCharProperties->SizeDouble());
    for (int i = 0; i < ListTable().Count(); ++i) {
        TQXRTFList97& list = *ListTable().Get(i);
        for (int k = 0; k < list.Count(); ++k)
            if (TQXRTFListLevel97& level = *list.Get(k); !level.FontSizeDefined)
                level.FontSize = points;
    }
}

// Entries that aren't TQXOOXMLList have no style link and are passed over.
void TQXDocXReader::CalculateListStyleReferences()
{
    for (int i = 0; i < ListTable().Count(); ++i)
        if (auto* list = dynamic_cast<TQXOOXMLList*>(ListTable().Get(i)))
            ProcessList(*list);
}

// Goes from the list's style id to the list style, from there to the instance that the style uses,
// and from the instance to its definition. Null means the list keeps its own levels.
TQXRTFList97* TQXDocXReader::LinkedList(const TQXOOXMLList& list)
{
    const int styleIndex = FListStyleSheet.GetEntry(list.FStyleId);
    if (list.FStyleId.empty() || styleIndex < 0)
        return nullptr;
    // The indexes are checked in 64 bits before they are narrowed to int, so a huge value can't
    // wrap round into the valid range.
    const std::int64_t overrideIndex = FListStyleSheet.Get(styleIndex).FListOverrideIndex;
    if (overrideIndex < 0 || overrideIndex >= ListOverrideTable().Count())
        return nullptr;
    const std::int64_t sourceIndex = ListOverrideTable().Get(static_cast<int>(overrideIndex))->ListIndex;
    if (sourceIndex < 0 || sourceIndex >= ListTable().Count())
        return nullptr;
    TQXRTFList97* source = ListTable().Get(static_cast<int>(sourceIndex));
    // A list that links to itself has nothing to borrow, and ProcessList clears the target before
    // copying, so source and target must differ.
    return source == &list ? nullptr : source;
}

void TQXDocXReader::ProcessList(TQXOOXMLList& list)
{
    // The chain of links, nearest first, walked without recursion. A list met again lies on a cycle and
    // gives its own levels; so does a list whose link leads nowhere.
    std::vector<std::pair<TQXOOXMLList*, TQXRTFList97*>> chain;
    TQXRTFList97* current = &list;
    // A processed list already has its final levels and can be copied as it is. One that is being
    // processed is in this chain already, and stopping there ends a cycle.
    for (auto* linked = &list; linked && !linked->FProcessed && !linked->FProcessing;
         linked = dynamic_cast<TQXOOXMLList*>(current)) {
        current = LinkedList(*linked);
        if (!current)
            break;
        linked->FProcessing = true;
        chain.emplace_back(linked, current);
    }
    // The far end goes first. If A links to B and B to C, then B takes C's levels before A takes
    // B's. In a cycle of A and B, B takes A's own levels and A then gets the same ones back.
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        auto [target, source] = *link;
        target->Clear();
        for (int k = 0; k < source->Count(); ++k) {
            target->AddNew(1);
            // The levels are copied, so the target doesn't depend on the source afterwards.
            target->GetLastLevel()->Assign(*(*source)[k]);
        }
        target->FProcessing = false;
        target->FProcessed = true;
    }
}

} // namespace folian
