/*
 * Turns the styles part of a document into the reader's style sheets, in passes that depend on
 * their order. The document defaults come first, since new paragraph and character entries start
 * as copies of them. Then each style element gets its entry, with names and ids but without its
 * formatting. Once the ids are linked to indexes, a load walks from a style to its bases and works
 * back, copying the base into each style and reading the style's own element over it. Table styles
 * follow the same scheme, with one item for each conditional part.
 */
#include "formats/docx/fmxQXDocXReader.h"

namespace folian {

/// The loading of the styles part: the elements of paragraph and character styles (entry i of the style
/// sheet belongs to element i) and of table styles (table style i to element i).
struct TQXDocXReader::TStyleSheetLoad {
    TQXDocXReader& Reader;
    TQXOOXMLStyleSheet& Sheet;
    std::vector<TQXXMLNode> StyleElements;
    std::vector<TQXXMLNode> TableElements;

    void AddEntry(const TQXXMLNode& element);
    void LoadEntry(int index);
    void LoadCharAndPara(const TQXXMLNode& element, TQXOOXMLStyleSheetEntry& entry, std::string_view type);
    void LoadTableEntry(int index);
    void LoadTableItem(const TQXXMLNode& element, TQXOOXMLTableStyle& style);
    void LoadTSOTProps(const TQXXMLNode& element, TQXOOXMLTableStyleItem& item);
};

// Has to run before the first AddEntry, which copies these defaults into the new entries. Without
// w:docDefaults the defaults and their sets stay as they are.
void TQXDocXReader::LoadDocDefaults(const TQXXMLNode& styles)
{
    const TQXXMLNode defaults = FindChildNode(styles, "w:docDefaults", QXOOXML_NS_W);
    if (!defaults)
        return;
    // Emptied before the loads below, so that nothing from an earlier styles part stays in the
    // sets.
    FDefCharPropSet = {};
    FDefParaPropSet = {};
    FDefBorderPropSet = {};
    // Read over the initial defaults: 10 points, black, no indents.
    if (const TQXXMLNode run = FindChildNode(defaults, "w:rPrDefault", QXOOXML_NS_W))
        LoadCharProperties(*FDefCharProperties, FindChildNode(run, "w:rPr", QXOOXML_NS_W), FDefCharPropSet);
    if (const TQXXMLNode para = FindChildNode(defaults, "w:pPrDefault", QXOOXML_NS_W))
        LoadParaProperties(
            FDefParaProperties, FindChildNode(para, "w:pPr", QXOOXML_NS_W), FDefParaPropSet, FDefBorderPropSet);
}

// The old sheet is dropped before the root is checked, so a document with another root returns
// false and leaves the sheet empty.
bool TQXDocXReader::LoadStyleSheet(const TQXXMLDocumentRef& document)
{
    TQXOOXMLStyleSheet& sheet = OOXMLStyleSheet();
    sheet.Clear();
    // This points at an entry of the sheet just cleared, so it must not outlive it.
    FNormalStyleSheetEntry = nullptr;
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "w:styles")
        return false;
    LoadDocDefaults(root);
    TStyleSheetLoad load{*this, sheet, {}, {}};
    for (const TQXXMLNode& child : root.Elements())
        if (child.Name() == "w:style")
            load.AddEntry(child);
    // A style may name a base that stands further down, so ids are resolved after the last entry
    // exists. The loads below follow BasedOnIndex and cannot run earlier.
    sheet.CalculateLinks();
    FTableStyleSheet->CalculateLinks();
    // A style already loaded as the base of an earlier one is passed over when its own turn comes,
    // through FProcessed.
    for (int i = 0; i < static_cast<int>(load.StyleElements.size()); ++i)
        load.LoadEntry(i);
    // Once the types are known, "heading N" names give outline levels.
    sheet.Adjust();
    for (int i = 0; i < static_cast<int>(load.TableElements.size()); ++i)
        load.LoadTableEntry(i);
    // Raised last, when paragraph, character and table styles have their properties.
    if (OnStyleSheet)
        OnStyleSheet(this);
    return true;
}

// Records what the linking needs and leaves w:pPr and w:rPr of paragraph and character styles to
// LoadEntry. Elements of an unknown type get no entry.
void TQXDocXReader::TStyleSheetLoad::AddEntry(const TQXXMLNode& element)
{
    const std::string_view type = element.AttributeUtf8("w:type");
    if (type == "paragraph" || type == "character") {
        TQXOOXMLStyleSheetEntry& entry = *Sheet.AddEntry();
        // Must stay paired with Sheet.AddEntry: LoadEntry uses one index for both the entry and
        // its element.
        StyleElements.push_back(element);
        entry.FStyleId = element.Attribute("w:styleId");
        entry.Name = QXOOXML_GetAttrNodeValue(element, "w:name");
        // Found by name, not by id; if several entries carry the name, the last one stays.
        if (entry.Name == u"Normal")
            Reader.FNormalStyleSheetEntry = &entry;
        entry.FBasedOnId = QXOOXML_GetAttrNodeValue(element, "w:basedOn");
        entry.FNextId = QXOOXML_GetAttrNodeValue(element, "w:next");
        entry.FLinkId = QXOOXML_GetAttrNodeValue(element, "w:link");
        entry.QuickAccess = static_cast<bool>(FindChildNode(element, "w:qFormat", QXOOXML_NS_W));
        // Starting values for a style without a base. For the others LoadEntry assigns the base
        // over the entry before it reads the element.
        entry.CharProps().Assign(*Reader.FDefCharProperties);
        entry.ParaProps().Assign(Reader.FDefParaProperties);
    } else if (type == "table") {
        TQXOOXMLTableStyle& style = *Reader.FTableStyleSheet->AddStyle();
        TableElements.push_back(element);
        style.FStyleId = element.Attribute("w:styleId");
        style.Name = QXOOXML_GetAttrNodeValue(element, "w:name");
        style.FBasedOnId = QXOOXML_GetAttrNodeValue(element, "w:basedOn");
    } else if (type == "numbering") {
        // A list style is finished here, with no later pass. The override table is searched at
        // once, so it has to be filled before the styles are loaded.
        TQXOOXMLListStyle& style = Reader.FListStyleSheet.Add(element.Attribute("w:styleId"));
        const TQXXMLNode numPr = FindChildNode(FindChildNode(element, "w:pPr", QXOOXML_NS_W), "w:numPr", QXOOXML_NS_W);
        if (numPr) {
            const int number = QXOOXML_GetNodeIntValue(FindChildNode(numPr, "w:numId", QXOOXML_NS_W), -1);
            style.FListOverrideIndex = Reader.ListOverrideTable().FindListOverride(number);
        }
    }
}

// Loads the entry after the bases it needs. If style 5 is based on 3 and 3 on 0, the chain is 5,
// 3, 0 and the second loop loads 0, 3, 5, so each base is complete when it is copied.
void TQXDocXReader::TStyleSheetLoad::LoadEntry(int index)
{
    // The chain of bases that are not loaded yet, nearest first, walked without recursion: a package may
    // chain thousands of styles. A base met again lies on a cycle, and the style before it has no base.
    std::vector<int> chain;
    for (int i = index; i >= 0;) {
        TQXOOXMLStyleSheetEntry& entry = *Sheet.GetOOXMLEntry(i);
        // A processed base already contains what it inherits, so the walk can stop. If `index`
        // itself is processed, the chain stays empty and nothing is done.
        if (entry.FProcessed)
            break;
        // The flag is set just before an entry joins the chain, so the chain has a last element
        // here. If 2 is based on 4 and 4 on 2, the chain is 2, 4 when 2 turns up again; 4 loses
        // its base, is loaded first, and 2 then inherits from it.
        if (entry.FLoading) {
            Sheet.GetOOXMLEntry(chain.back())->BasedOnIndex = QXRTFNoIndex;
            break;
        }
        entry.FLoading = true;
        chain.push_back(i);
        i = static_cast<int>(entry.BasedOnIndex);
    }
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
        TQXOOXMLStyleSheetEntry& entry = *Sheet.GetOOXMLEntry(*i);
        if (entry.BasedOnIndex >= 0)
            entry.Assign(*Sheet.GetOOXMLEntry(static_cast<int>(entry.BasedOnIndex)));
        const TQXXMLNode& element = StyleElements[static_cast<std::size_t>(*i)];
        LoadCharAndPara(element, entry, element.AttributeUtf8("w:type"));
        entry.FLoading = false;
        entry.FProcessed = true;
    }
}

void TQXDocXReader::TStyleSheetLoad::LoadCharAndPara(
    const TQXXMLNode& element, TQXOOXMLStyleSheetEntry& entry, std::string_view type)
{
    // AddEntry admits just two types, so the other branch means a character style, whose w:pPr is
    // not read.
    if (type == "paragraph") {
        entry.StyleType = rtf_sst_Par;
        Reader.LoadParaProperties(entry.ParaProps(), FindChildNode(element, "w:pPr", QXOOXML_NS_W),
            entry.FValidParaProperties, entry.FValidParaBorderProperties);
    } else {
        entry.StyleType = rtf_sst_Char;
    }
    Reader.LoadCharProperties(
        entry.CharProps(), FindChildNode(element, "w:rPr", QXOOXML_NS_W), entry.FValidCharProperties);
}

void TQXDocXReader::TStyleSheetLoad::LoadTableEntry(int index)
{
    // As for paragraph and character styles.
    TQXOOXMLTableStyleSheet& tables = *Reader.FTableStyleSheet;
    std::vector<int> chain;
    for (int i = index; i >= 0;) {
        TQXOOXMLTableStyle& style = *tables.GetOOXMLItem(i);
        if (style.FProcessed)
            break;
        // A style based on itself is met on the second round and is the last of the chain, so it
        // is the one that loses its base.
        if (style.FLoading) {
            tables.GetOOXMLItem(chain.back())->SetBasedOnIndex(-1);
            break;
        }
        style.FLoading = true;
        chain.push_back(i);
        i = style.BasedOnIndex();
    }
    for (auto i = chain.rbegin(); i != chain.rend(); ++i) {
        TQXOOXMLTableStyle& style = *tables.GetOOXMLItem(*i);
        if (style.BasedOnIndex() >= 0)
            style.Assign(tables.GetOOXMLItem(style.BasedOnIndex()));
        LoadTableItem(TableElements[static_cast<std::size_t>(*i)], style);
        style.FLoading = false;
        style.FProcessed = true;
    }
}

void TQXDocXReader::TStyleSheetLoad::LoadTableItem(const TQXXMLNode& element, TQXOOXMLTableStyle& style)
{
    TQXOOXMLTableStyleItemsCollection& items = style.OOXMLItems();
    // The style element holds the whole table's properties as direct children, so it is read like
    // a part. This item is created if it is missing.
    LoadTSOTProps(element, *items.FindOOXMLItem(rtf_tsot_WholeTable, true));
    for (const TQXXMLNode& child : element.Elements()) {
        TQXRTFTableStyleOverrideType type = rtf_tsot_WholeTable;
        if (child.Name() != "w:tblStylePr" || !QXOOXML_GetTableStyleOverrideType(child, type))
            continue;
        TQXOOXMLTableStyleItem* item = items.FindOOXMLItem(type, false);
        if (!item) {
            // A part that no base defines starts from the document defaults.
            item = items.FindOOXMLItem(type, true);
            item->CharProperties().Assign(*Reader.FDefCharProperties);
            item->ParaProperties().Assign(Reader.FDefParaProperties);
            // The defaults copied above are a starting point, not values that the part sets, so
            // its sets start empty.
            item->FValidCharProperties = {};
            item->FValidParaProperties = {};
            item->FValidParaBorderProperties = {};
        }
        LoadTSOTProps(child, *item);
    }
}

// Table and row properties share one record but keep separate sets, so that LoadTableRow can apply
// them separately.
void TQXDocXReader::TStyleSheetLoad::LoadTSOTProps(const TQXXMLNode& element, TQXOOXMLTableStyleItem& item)
{
    Reader.LoadCharProperties(
        item.CharProperties(), FindChildNode(element, "w:rPr", QXOOXML_NS_W), item.FValidCharProperties);
    Reader.LoadParaProperties(item.ParaProperties(), FindChildNode(element, "w:pPr", QXOOXML_NS_W),
        item.FValidParaProperties, item.FValidParaBorderProperties);
    Reader.LoadTableProperties(item.DefRowProperties(), FindChildNode(element, "w:tblPr", QXOOXML_NS_W),
        item.FValidTableProperties, item.FValidTableBorderProperties);
    if (const TQXXMLNode trPr = FindChildNode(element, "w:trPr", QXOOXML_NS_W))
        Reader.LoadRowProperties(item.DefRowProperties(), trPr, item.FValidRowProperties);
    if (const TQXXMLNode tcPr = FindChildNode(element, "w:tcPr", QXOOXML_NS_W)) {
        TQXRTFCellPropsList& cells = item.RowProperties().CellProps();
        // A part describes its cells with the single record at index 0, which LoadTableCell reads.
        // An existing record is reused, so that the element is read over its values.
        if (cells.Count() == 0)
            cells.AddNew();
        Reader.LoadCellProperties(*cells.Get(0), tcPr, item.FValidCellProperties, item.FValidCellBorderProperties);
    }
}

} // namespace folian
