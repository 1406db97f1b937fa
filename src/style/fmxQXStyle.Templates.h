#pragma once

// Style templates: named, inheritable formatting ("Normal", "heading 1" …, "Hyperlink"). A template has a
// text part and a paragraph part and says which of their properties it defines; the rest comes from its
// parent template and finally from the defaults of a new style. Text and paragraph styles name templates
// by id. The templates of a sheet live in its property storage, in one `TQXStyleTemplateCollection`.
//
// A collection is live when its owner is a component that is not being loaded: only then do parent and
// next ids resolve at once. Others keep the ids until `UpdateReferences`. A parent link that would close
// a cycle is refused (live) or dropped (`UpdateReferences`: the parent id becomes -1), so the resolved
// parents never form a loop and walking them always ends. Ids and names are found through maps.
// Included by fmxQXStyle.h; not meant to be included alone.

#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <filesystem>
#include <unordered_map>
#include <vector>

namespace fw {
class TStream;
class TStringList;
} // namespace fw

namespace folian {

class TQXStyleTemplate;
class TQXStyleTemplateCollection;

// --- The parts of a template (fmxQXStyle.Templates.cpp)
//
// The parts belong to their template, not to a collection. Their base-class style fields (`StyleName`,
// `Standard`, `BaseStyleNo`, `StyleTemplateId`) mean nothing here: the parts publish them unstored, and
// writing them by property raises EFolianError "This property is not valid here". Code that copies or
// loads a part writes the fields themselves.

/// The text part of a template.
class TQXSTFontInfo : public TCustomQXFontInfo {
    FW_CLASS(TQXSTFontInfo, TCustomQXFontInfo)

public:
    explicit TQXSTFontInfo(TQXStyleTemplate* owner) : TCustomQXFontInfo(nullptr), FOwner(owner) { }
    static void Publish(fw::Properties<TQXSTFontInfo>& table);

    fw::TPersistent* GetOwner() const override;
    /// The sheet that owns the template's collection, or null.
    TQXStyle* GetQXStyle() const override;

private:
    template <class V> [[noreturn]] void Refuse(const V&);
    TQXStyleTemplate* FOwner = nullptr;
};

/// The paragraph part of a template.
class TQXSTParaInfo : public TCustomQXParaInfo {
    FW_CLASS(TQXSTParaInfo, TCustomQXParaInfo)

public:
    explicit TQXSTParaInfo(TQXStyleTemplate* owner) : TCustomQXParaInfo(nullptr), FOwner(owner) { }
    static void Publish(fw::Properties<TQXSTParaInfo>& table);

    fw::TPersistent* GetOwner() const override;
    TQXStyle* GetQXStyle() const override;

private:
    template <class V> [[noreturn]] void Refuse(const V&);
    TQXStyleTemplate* FOwner = nullptr;
};

/// The list part of a template: made and freed with it, not used otherwise.
class TQXSTListInfo : public TQXListInfo {
    FW_CLASS(TQXSTListInfo, TQXListInfo)

public:
    explicit TQXSTListInfo(TQXStyleTemplate* owner) : TQXListInfo(nullptr), FOwner(owner) { }
    static void Publish(fw::Properties<TQXSTListInfo>& table);

    fw::TPersistent* GetOwner() const override;
    TQXStyle* GetQXStyle() const override;

private:
    template <class V> [[noreturn]] void Refuse(const V&);
    TQXStyleTemplate* FOwner = nullptr;
};

// --- Templates (fmxQXStyle.Templates.cpp; copying, INI and streams in fmxQXStyle.TemplateFiles.cpp)

/// A style template. Names compare case-sensitively everywhere.
class TQXStyleTemplate : public fw::TCollectionItem {
    FW_CLASS(TQXStyleTemplate, fw::TCollectionItem)

public:
    explicit TQXStyleTemplate(fw::TCollection* collection);
    ~TQXStyleTemplate() override;
    static void Publish(fw::Properties<TQXStyleTemplate>& table);

    bool QuickAccess = true; ///< Kept for pickers; nothing here reads it.
    TQXFontInfoProperties ValidTextProperties; ///< The text properties the template defines.
    TQXParaInfoProperties ValidParaProperties; ///< The paragraph properties the template defines.

    TQXSTFontInfo* TextStyle() const { return FTextStyle.get(); }
    /// Copies `value` into the text part.
    void SetTextStyle(TQXSTFontInfo* value);
    TQXSTParaInfo* ParaStyle() const { return FParaStyle.get(); }
    void SetParaStyle(TQXSTParaInfo* value);
    TQXSTListInfo* ListStyle() const { return FListStyle.get(); }

    const TQXUnicodeString& Name() const { return FName; }
    /// "Normal" makes the template its collection's "Normal" template, of kind `qxstkPara` and without a
    /// parent; the heading names, "Hyperlink" and "caption" adjust the kind too.
    void SetName(fw::UnicodeView value);
    /// The id, drawn first when there is none: unique in the collection and not forbidden there. The
    /// other templates of the collection that have none get theirs at the same time.
    int GetId();
    /// The id as stored; 0 or less when none was drawn yet.
    int Id() const { return FId; }
    int ParentId() const { return FParentId; }
    /// In a live collection also resolves the parent. EFolianError, and no parent, when exactly one of
    /// the two templates is of kind `qxstkText` or when the parent is this template or a descendant.
    void SetParentId(int value);
    int NextId() const { return FNextId; }
    void SetNextId(int value);
    TQXStyleTemplateKind Kind() const { return FKind; }
    void SetKind(TQXStyleTemplateKind value);
    /// The resolved parent and next templates; null when unresolved.
    TQXStyleTemplate* Parent() const { return FParent; }
    TQXStyleTemplate* Next() const { return FNext; }
    /// The templates whose resolved parent this is.
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TQXStyleTemplate* Children(int index) const;

    /// Resolves the parent and next templates from their ids; a parent that would close a loop is
    /// dropped (the parent id becomes -1).
    void UpdateReferences();
    /// `value` is this template or one of its descendants.
    bool IsAncestorFor(const TQXStyleTemplate* value) const;
    /// This template or one of its ancestors has the name.
    bool IsInheritedFrom(fw::UnicodeView name) const;
    fw::UnicodeString DisplayName() const override;

    /// The set of text properties assigned to `textStyle`: those the template chain defines among `props`,
    /// and, unless `noDefaults`, the defaults for the others.
    TQXFontInfoProperties AssignToTextStyle(
        TCustomQXFontInfo& textStyle, TQXFontInfoProperties props, bool noDefaults) const;
    /// The same for paragraph properties; a template of kind `qxstkText` in the chain ends the walk, and
    /// then no defaults are assigned.
    TQXParaInfoProperties AssignToParaStyle(TCustomQXParaInfo& paraStyle, TQXParaInfoProperties props) const;

    /// Copies the parts, the name, kind, quick access and the property sets; the parent and next ids only
    /// within one collection; never the id (fmxQXStyle.TemplateFiles.cpp).
    void Assign(const fw::TPersistent* source) override;
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    /// "IDProp", "ValidParaProps", "ValidTextProps".
    void DefineProperties(fw::TFiler& filer) override;
    void Init() override;

private:
    friend class TQXStyleTemplateCollection;
    /// The collection that holds the template, when it is a template collection.
    TQXStyleTemplateCollection* Templates() const;
    /// For a child that has just been linked to this template.
    void AddChild(TQXStyleTemplate* child);
    void RemoveChild(TQXStyleTemplate* child);
    void AdjustKind();
    /// Sets the id as stored, keeping the collection's map of ids.
    void SetIdValue(int value);
    /// Draws an id unique in the collection.
    void DrawId();
    /// Resolves the parent and next templates from the ids, dropping a parent that would close a loop.
    void Resolve(TQXStyleTemplateCollection& templates);
    /// `Assign`, then the id, the parent and next ids and the kind as they stand in `source`.
    void CopyAsLoaded(const TQXStyleTemplate& source);
    // The designer's editors of the property sets read as empty and take nothing.
    TQXUnicodeString EditorText() const { return {}; }
    void SetEditorText(const TQXUnicodeString&) { }
    void WriteValidProperties(fw::TWriter& writer, bool paragraph) const;
    void ReadValidProperties(fw::TReader& reader, bool paragraph);

    TQXUnicodeString FName;
    int FId = 0;
    int FParentId = -1;
    int FNextId = -1;
    fw::Owned<TQXSTFontInfo> FTextStyle;
    fw::Owned<TQXSTParaInfo> FParaStyle;
    fw::Owned<TQXSTListInfo> FListStyle;
    TQXStyleTemplate* FParent = nullptr;
    TQXStyleTemplate* FNext = nullptr;
    std::vector<TQXStyleTemplate*> FChildren;
    TQXStyleTemplateKind FKind = qxstkParaText;
    mutable int FIndexHint = -1; ///< Where the template last stood in its collection; checked before use.
};

// Applying templates. The template may be absent (null), which means no template; so these take it as a
// pointer. A template that has no id yet gets one when a style comes to name it.

/// Recomputes `textStyle` from the template chain, keeping its modified properties; what the chain leaves
/// open comes from the paragraph template (unless it is a text template) and then from a new style.
void ApplyToTextStyle(
    TQXStyleTemplate* styleTemplate, TCustomQXFontInfo& textStyle, const TQXStyleTemplate* paraTemplate);
void ApplyToParaStyle(TQXStyleTemplate* styleTemplate, TCustomQXParaInfo& paraStyle);
/// Recomputes which properties of the style differ from what its templates give.
void UpdateModifiedTextStyleProperties(
    const TQXStyleTemplate* styleTemplate, TFontInfo& textStyle, const TQXStyleTemplate* paraTemplate);
void UpdateModifiedParaStyleProperties(const TQXStyleTemplate* styleTemplate, TParaInfo& paraStyle);
/// The tab stops that apply, or null.
const TQXTabInfos* GetTabs(const TQXStyleTemplate* styleTemplate);

// --- Template collections (fmxQXStyle.Templates.cpp; files and streams in fmxQXStyle.TemplateFiles.cpp)

/// The style templates of a sheet.
class TQXStyleTemplateCollection : public fw::TCollection {
    FW_CLASS(TQXStyleTemplateCollection, fw::TCollection)

public:
    explicit TQXStyleTemplateCollection(fw::TPersistent* owner = nullptr)
        : TCollection(fw::ClassOf<TQXStyleTemplate>(), owner)
    {
    }
    static void Publish(fw::Properties<TQXStyleTemplateCollection>& table);

    /// The pattern of generated names: "%d" stands for the number, which is appended when the pattern
    /// has no "%d".
    TQXUnicodeString DefStyleName = u"Style %d";
    bool StoreDefStyleName() const { return DefStyleName != u"Style %d"; }

    TQXStyleTemplate* Items(int index) const { return fw::ItemAs<TQXStyleTemplate>(*this, index); }
    TQXStyleTemplate* Add();
    /// Frees every template at once.
    void Clear();

    /// The first template (lowest index) with the id or the name, or -1 (null); an id of 0 or less finds
    /// nothing.
    int FindById(int id) const;
    int FindByName(fw::UnicodeView name) const;
    TQXStyleTemplate* FindItemById(int id) const;
    TQXStyleTemplate* FindItemByName(fw::UnicodeView name) const;
    /// The template named "Normal", or null.
    TQXStyleTemplate* NormalStyleTemplate() const { return FNormalStyleTemplate; }
    int GetNormalStyleTemplateId() const;

    /// A generated name that no template but `ignore` has.
    TQXUnicodeString GetUniqueName(const TQXStyleTemplate* ignore);
    /// `name` with "_" appended until no template has it.
    TQXUnicodeString MakeNameUnique(fw::UnicodeView name) const;
    void AssignUniqueNameTo(TQXStyleTemplate& styleTemplate);
    void ResetNameCounter() { FNameCounter = 0; }

    /// Resolves every template's parent, children and next template from the ids.
    void UpdateReferences();
    /// Ids that new ids must avoid; made on first request.
    TQXIntegerList& GetForbiddenIds();

    /// Back to what the templates give: the hyperlink template for hypertext, within the style's
    /// paragraph template; a text style outside the sheet is reset.
    void ClearTextFormat(TCustomQXFontInfo& textStyle) const;
    /// The "Normal" template, or the defaults when there is none.
    void ClearParaFormat(TCustomQXParaInfo& paraStyle) const;
    /// The owning sheet's paragraph style number for style `paraNo` under the template of that name (else
    /// the one of `defTemplateId`), or -1 without an owner. EInvalidCast when the owner is not a sheet.
    int MakeParaStyle(int paraNo, fw::UnicodeView templateName, int defTemplateId);
    /// The owning sheet's text style number for text style `styleNo` in paragraph style `paraNo` under the
    /// template of that name, or -1 without an owner. EInvalidCast when the owner is not a sheet.
    int MakeTextStyle(int styleNo, int paraNo, fw::UnicodeView templateName);
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    // Copying, merging, listing, INI sections, template files and streams (fmxQXStyle.TemplateFiles.cpp).
    // Templates that come from another collection keep their parents where this one accepts them; a
    // parent that `SetParentId` refuses here is left out rather than ending the copy halfway.

    void Assign(const fw::TPersistent* source) override;
    /// Replaces the templates by copies of those of `source`, with their ids when `copyIds`.
    void AssignStyleTemplates(const TQXStyleTemplateCollection& source, bool copyIds);
    /// Appends copies of the templates of `other` whose names are missing here; `map`, when given,
    /// receives the index here of each template of `other`.
    void MergeWith(const TQXStyleTemplateCollection& other, TQXIntegerList* map);
    /// By name, code unit by code unit.
    void Sort();
    /// The display names of the templates of those kinds, but `exclude` and its descendants; with
    /// `withIds` each line carries its template's id (`IntData`).
    void AssignToStrings(
        fw::TStringList& strings, bool withIds, TQXStyleTemplateKinds kinds, const TQXStyleTemplate* exclude) const;

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section);
    /// Replaces the templates by those of the section, without resolving their references. Fails
    /// (EFolianError) before anything is cleared when the count is out of bounds.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section);
    /// The templates and the units of their lengths, in the section "Styles" (`section` is not used).
    void SaveToINIEx(fw::TCustomIniFile& ini, fw::UnicodeView section, TQXStyleUnits units);
    /// Reads the section "Styles" and converts the lengths to `units` with `style` (or the owning sheet).
    /// A failure leaves the collection as it was; the references are resolved either way.
    void LoadFromINIEx(const fw::TCustomIniFile& ini, fw::UnicodeView section, TQXStyleUnits units, TQXStyle* style);
    // Template files: true on success, false on any failure. A file that fails to load (or does not
    // exist) leaves the collection as it was.
    bool SaveToQXST(const std::filesystem::path& fileName, TQXStyleUnits units);
    bool LoadFromQXST(const std::filesystem::path& fileName, TQXStyleUnits units, TQXStyle* style);
    bool SaveToStreamQXST(fw::TStream& stream, TQXStyleUnits units);
    bool LoadFromStreamQXST(fw::TStream& stream, TQXStyleUnits units, TQXStyle* style);
    /// Overwrites the same-named templates (which keep their ids) and appends the others, then links
    /// their parents and next templates by name.
    bool InsertFromQXST(const std::filesystem::path& fileName, TQXStyleUnits units, TQXStyle* style);

    /// Replaces the templates by copies of `loaded` with their ids, parent and next ids and kinds as
    /// they stand, then resolves the references. Used to take a file's templates once they loaded.
    void ReplaceWith(const TQXStyleTemplateCollection& loaded);

protected:
    void Notify(fw::TCollectionItem* item, fw::TCollectionNotification action) override;
    void Dispose() override;

private:
    friend class TQXStyleTemplate;
    /// Whether links resolve at once: the owner is a component that is not being loaded.
    bool IsLive() const;
    void CopyTemplates(const TQXStyleTemplateCollection& source, bool copyIds);
    /// The owner is a sheet that is being loaded: new templates wait for their names.
    bool IsOwnerLoading() const;
    /// The owning sheet, or null; EInvalidCast for an owner of another class.
    TQXStyle* OwnerSheet() const;
    /// The index of a template of this collection; a scan only after templates have moved.
    int PositionOf(const TQXStyleTemplate* item) const;
    /// Of the templates in a range of one of the maps, the one of the lowest index, or null.
    template <class Range> TQXStyleTemplate* LowestIndex(Range range) const;
    bool IsIdUsed(int id) const;
    bool IsNameUsed(fw::UnicodeView name, const TQXStyleTemplate* ignore) const;
    void Register(TQXStyleTemplate* item);
    void Unregister(TQXStyleTemplate* item);
    void UnregisterId(TQXStyleTemplate* item);
    void UnregisterName(TQXStyleTemplate* item);
    /// Unlinks a template that leaves the collection from its parent, children and the templates that
    /// name it as their next.
    void Detach(TQXStyleTemplate* item);

    int FNameCounter = 0;
    TQXStyleTemplate* FNormalStyleTemplate = nullptr;
    std::unique_ptr<TQXIntegerList> FForbiddenIds;
    std::unordered_multimap<int, TQXStyleTemplate*> FById; ///< Positive ids only.
    std::unordered_multimap<TQXUnicodeString, TQXStyleTemplate*> FByName;
    bool FClearing = false; ///< Every template is going: siblings need no unlinking.
};

} // namespace folian
