#pragma once

// Table rows and cells as a read document describes them, and the table styles of DOCX documents.
// Preferred widths: positive is twips, negative is minus a percentage in fiftieths of a percent
// (-5000 = 100 %), 0 is automatic. `InvertWidth` remembers a percent type so that a width given before
// or after its type ends up negative.

#include "formats/rtf/fmxQXRTFProps.Text.h"
#include "framework/streaming/fwCollection.h"

namespace folian {

// Cells (fmxQXRTFProps.Tables.cpp)

/// One cell of the row being read.
class TQXRTFCellProperties {
public:
    TQXRTFCellProperties() = default;

    void Reset() { *this = TQXRTFCellProperties(); }
    /// Copies every field, the border side by side.
    void Assign(const TQXRTFCellProperties& source) { *this = source; }
    /// Mixes a positive shading into the colour.
    void Finalize();

    TQXRTFParaBorder& Border() { return FBorder; }
    const TQXRTFParaBorder& Border() const { return FBorder; }

    TQXRTFCellMerge HMerge = rtf_cm_None;
    TQXRTFCellMerge VMerge = rtf_cm_None;
    bool InvertWidth = false;
    int BestWidth = 0;
    fw::TAlphaColor Color = 0;
    TQXRTFVAlign VAlign = rtf_val_Top;
    TQXRTFSide CurBorderSide = rtf_side_Left;
    int RightBoundaryTw = 0; ///< "\cellx".
    fw::TAlphaColor ForeColor = QXRTFBlack;
    TQXRTFCellTextFlow TextFlow = rtf_ctf_Normal;
    int Shading = 0;
    int ColSpan = 1; ///< Grid columns covered (DOCX).
    int BestHeightTw = 0;

private:
    TQXRTFParaBorder FBorder;
};

class TQXRTFCellPropsList : public TQXList<TQXRTFCellProperties> {
public:
    TQXRTFCellProperties* AddNew();
    TQXRTFCellProperties* Get(int index) const { return (*this)[index]; }
    /// Replaces the cells by copies of those of `source`.
    void AssignItems(const TQXRTFCellPropsList& source);
};

// Rows (fmxQXRTFProps.Tables.cpp)

/// One table row. While a row definition is read its cell list ends with a pending cell that collects
/// the next cell's properties; `Finalize` drops it.
class TQXRTFRowProperties : public fw::TObject {
    FW_CLASS(TQXRTFRowProperties, fw::TObject)

public:
    TQXRTFRowProperties();

    /// The defaults, with one pending cell.
    virtual void Reset();
    /// Copies every field; the cells only when `assignCells`.
    virtual void Assign(const TQXRTFRowProperties& source, bool assignCells);
    /// Drops the pending cell and finalises the cells; repeating it changes nothing.
    void Finalize();

    TQXRTFCellPropsList& CellProps() { return FCellProps; }
    const TQXRTFCellPropsList& CellProps() const { return FCellProps; }
    /// The last cell entry, or null when there is none.
    TQXRTFCellProperties* GetLastCellProp() const { return FCellProps.Last(); }
    TQXRTFParaBorder& Border() { return FBorder; }
    const TQXRTFParaBorder& Border() const { return FBorder; }
    int GetPaddingTw(TQXRTFSide side) const { return FPaddingTw[side]; }
    void SetPaddingTw(TQXRTFSide side, int value) { FPaddingTw[side] = value; }
    int GetSpacingTw(TQXRTFSide side) const { return FSpacingTw[side]; }
    void SetSpacingTw(TQXRTFSide side, int value) { FSpacingTw[side] = value; }
    bool GetUsePadding(TQXRTFSide side) const { return FUsePadding[side]; }
    void SetUsePadding(TQXRTFSide side, bool value) { FUsePadding[side] = value; }
    bool GetUseSpacing(TQXRTFSide side) const { return FUseSpacing[side]; }
    void SetUseSpacing(TQXRTFSide side, bool value) { FUseSpacing[side] = value; }

    bool InvertWidth = false;
    bool Heading = false; ///< Repeated on each page.
    bool LastRow = false;
    bool AlignmentDefined = false;
    bool KeepTogether = false;
    bool ExactHeight = false;
    bool NewCellProps = true; ///< The cell list was rebuilt and is not finalised.
    bool AutoFit = false;
    int GapHTw = 0; ///< Half the space between cells.
    int LeftTw = 0;
    int HeightTw = 0; ///< Never negative.
    int BestWidth = 0;
    TQXRTFSide CurBorderSide = rtf_side_Left;
    TQXRTFAlignment Alignment = rtf_al_Left;
    fw::TAlphaColor Color = 0;
    bool FolianSpecial = false; ///< The row carried the suite's own width and height keywords.
    bool AssumedLastCell = true; ///< The last cell entry is the pending cell.

private:
    TQXRTFParaBorder FBorder;
    TQXRTFCellPropsList FCellProps;
    std::array<int, QXRTFSideCount> FPaddingTw{};
    std::array<int, QXRTFSideCount> FSpacingTw{};
    std::array<bool, QXRTFSideCount> FUsePadding{};
    std::array<bool, QXRTFSideCount> FUseSpacing{};
};

// Table styles (fmxQXRTFProps.TableStyles.cpp)

/// One conditional part of a table style. The first cell of its row holds the part's cell formatting.
class TQXRTFTableStyleItem : public fw::TCollectionItem {
    FW_CLASS(TQXRTFTableStyleItem, fw::TCollectionItem)

public:
    explicit TQXRTFTableStyleItem(fw::TCollection* collection);

    /// From another part: type, character, paragraph and row properties with the cells. Anything else
    /// goes to the framework's assignment.
    void Assign(const fw::TPersistent* source) override;

    TQXRTFTableStyleOverrideType StyleOverrideType = rtf_tsot_WholeTable;
    TQXRTFCharProperties& CharProperties() { return *FCharProperties; }
    TQXRTFParaProperties& ParaProperties() { return FParaProperties; }
    TQXRTFRowProperties& RowProperties() { return *FRowProperties; }

protected:
    void Init() override;
    /// The row properties of a new part.
    virtual fw::Owned<TQXRTFRowProperties> CreateRowProperties();

private:
    fw::Owned<TQXRTFCharProperties> FCharProperties;
    TQXRTFParaProperties FParaProperties;
    fw::Owned<TQXRTFRowProperties> FRowProperties;
};

class TQXRTFTableStyleItemsCollection : public fw::TCollection {
    FW_CLASS(TQXRTFTableStyleItemsCollection, fw::TCollection)

public:
    explicit TQXRTFTableStyleItemsCollection(fw::TPersistent* owner = nullptr);
    /// Parts of a class of the format's own.
    TQXRTFTableStyleItemsCollection(fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner);

    TQXRTFTableStyleItem* GetItem(int index) const;
    void SetItem(int index, const TQXRTFTableStyleItem& value);
    TQXRTFTableStyleItem* AddNew(TQXRTFTableStyleOverrideType overrideType);
    /// The index of the first part of that type; when there is none, a new part's index if `allowAdd`,
    /// else -1.
    int FindItem(TQXRTFTableStyleOverrideType overrideType, bool allowAdd);
    TQXRTFTableStyleItem* FindItemObj(TQXRTFTableStyleOverrideType overrideType, bool allowAdd);
};

class TQXRTFTableStyle : public fw::TCollectionItem {
    FW_CLASS(TQXRTFTableStyle, fw::TCollectionItem)

public:
    explicit TQXRTFTableStyle(fw::TCollection* collection);

    /// Copies the parts only; name and parent stay.
    void Assign(const fw::TPersistent* source) override;

    TQXUnicodeString Name;
    TQXRTFTableStyleItemsCollection& Items() { return *FItems; }
    int BasedOnIndex() const { return FBasedOnIndex; }
    void SetBasedOnIndex(int value) { FBasedOnIndex = value; }

protected:
    void Init() override;
    virtual fw::Owned<TQXRTFTableStyleItemsCollection> CreateItems();

private:
    fw::Owned<TQXRTFTableStyleItemsCollection> FItems;
    int FBasedOnIndex = -1;
};

class TQXRTFTableStyleSheet : public fw::TCollection {
    FW_CLASS(TQXRTFTableStyleSheet, fw::TCollection)

public:
    explicit TQXRTFTableStyleSheet(fw::TPersistent* owner = nullptr);
    /// Styles of a class of the format's own.
    TQXRTFTableStyleSheet(fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner);

    TQXRTFTableStyle* GetItem(int index) const;
    void SetItem(int index, const TQXRTFTableStyle& value);
};

} // namespace folian
