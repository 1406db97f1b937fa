#pragma once

// Style templates: named, inheritable formatting ("Normal", "heading 1" …, "Hyperlink"). A template has a
// text part and a paragraph part and says which of their properties it defines; the rest comes from its
// parent template and finally from the defaults of a new style. Text and paragraph styles name templates
// by id. The templates of a sheet live in its property storage, in one `TQXStyleTemplateCollection`.
//
// A collection is live when its owner is a component that is not being loaded: only then do parent and
// next ids resolve at once. Others keep the ids until `UpdateReferences`. A parent link that would close
// a cycle is dropped (the parent id becomes -1), so walking the parents always ends.
// Included by fmxQXStyle.h; not meant to be included alone.

#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <filesystem>
#include <unordered_map>
#include <vector>

namespace fw {
class TStream;
}

namespace folian {

class TQXStyleTemplate;
class TQXStyleTemplateCollection;

// --- The parts of a template (fmxQXStyle.Templates.cpp)
//
// The parts belong to their template, not to a collection. Their base-class style fields (`StyleName`,
// `Standard`, `BaseStyleNo`, `StyleTemplateId`) mean nothing here: the parts publish them write-only, and
// writing them by property raises EFolianError "This property is not valid here".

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

    bool QuickAccess = true;
    TQXFontInfoProperties ValidTextProperties; ///< The text properties the template defines.
    TQXParaInfoProperties ValidParaProperties; ///< The paragraph properties the template defines.

    TQXSTFontInfo* TextStyle() const { return FTextStyle.get(); }
    void SetTextStyle(TQXSTFontInfo* value);
    TQXSTParaInfo* ParaStyle() const { return FParaStyle.get(); }
    void SetParaStyle(TQXSTParaInfo* value);
    TQXSTListInfo* ListStyle() const { return FListStyle.get(); }

    const TQXUnicodeString& Name() const { return FName; }
    void SetName(fw::UnicodeView value);
    /// The id, drawn first when there is none (unique in the collection, avoiding its forbidden ids).
    int GetId();
    /// The id as stored; 0 or less when none was drawn yet.
    int Id() const { return FId; }
    int ParentId() const { return FParentId; }
    /// In a live collection also resolves the parent, checks the kinds and drops a link that would close
    /// a cycle.
    void SetParentId(int value);
    int NextId() const { return FNextId; }
    void SetNextId(int value);
    TQXStyleTemplateKind Kind() const { return FKind; }
    void SetKind(TQXStyleTemplateKind value);
    TQXStyleTemplate* Parent() const { return FParent; }
    TQXStyleTemplate* Next() const { return FNext; }
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TQXStyleTemplate* Children(int index) const;

    /// Resolves the parent and next templates from their ids.
    void UpdateReferences();
    bool IsAncestorFor(const TQXStyleTemplate* value) const;
    bool IsInheritedFrom(fw::UnicodeView name) const;
    fw::UnicodeString DisplayName() const override;

    /// The set of text properties assigned to `textStyle`: those the template chain defines among `props`,
    /// and, unless `noDefaults`, the defaults for the others.
    TQXFontInfoProperties AssignToTextStyle(
        TCustomQXFontInfo& textStyle, TQXFontInfoProperties props, bool noDefaults) const;
    TQXParaInfoProperties AssignToParaStyle(TCustomQXParaInfo& paraStyle, TQXParaInfoProperties props) const;

    /// Copies another template (fmxQXStyle.TemplateFiles.cpp).
    void Assign(const fw::TPersistent* source) override;
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    /// "IDProp", "ValidParaProps", "ValidTextProps".
    void DefineProperties(fw::TFiler& filer) override;
    void Init() override;
    void Dispose() override;

private:
    friend class TQXStyleTemplateCollection;
    void AddChild(TQXStyleTemplate* child);
    void RemoveChild(TQXStyleTemplate* child);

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
};

// Applying templates. The template may be absent (null), which means no template; so these take it as a
// pointer.

/// Recomputes `textStyle` from the template chain, keeping its modified properties.
void ApplyToTextStyle(
    const TQXStyleTemplate* styleTemplate, TCustomQXFontInfo& textStyle, const TQXStyleTemplate* paraTemplate);
void ApplyToParaStyle(const TQXStyleTemplate* styleTemplate, TCustomQXParaInfo& paraStyle);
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

    TQXUnicodeString DefStyleName = u"Style %d"; ///< The pattern of generated names.
    bool StoreDefStyleName() const { return DefStyleName != u"Style %d"; }

    TQXStyleTemplate* Items(int index) const { return fw::ItemAs<TQXStyleTemplate>(*this, index); }
    TQXStyleTemplate* Add();

    int FindById(int id) const;
    int FindByName(fw::UnicodeView name) const;
    TQXStyleTemplate* FindItemById(int id) const;
    TQXStyleTemplate* FindItemByName(fw::UnicodeView name) const;
    /// The template named "Normal", or null.
    TQXStyleTemplate* NormalStyleTemplate() const { return FNormalStyleTemplate; }
    int GetNormalStyleTemplateId() const;

    /// A generated name that no template but `ignore` has.
    TQXUnicodeString GetUniqueName(const TQXStyleTemplate* ignore);
    TQXUnicodeString MakeNameUnique(fw::UnicodeView name) const;
    void AssignUniqueNameTo(TQXStyleTemplate& styleTemplate);
    void ResetNameCounter() { FNameCounter = 0; }

    /// Resolves every template's parent and next links from the ids.
    void UpdateReferences();
    /// Ids that new ids must avoid; made on first request.
    TQXIntegerList& GetForbiddenIds();

    void ClearTextFormat(TCustomQXFontInfo& textStyle) const;
    void ClearParaFormat(TCustomQXParaInfo& paraStyle) const;
    /// The sheet's paragraph style number for style `paraNo` under the template of that name, or -1.
    int MakeParaStyle(TQXStyle& style, int paraNo, fw::UnicodeView templateName, int defTemplateId);
    /// The sheet's text style number for text style `styleNo` in paragraph style `paraNo` under the template
    /// of that name, or -1.
    int MakeTextStyle(TQXStyle& style, int styleNo, int paraNo, fw::UnicodeView templateName);
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    // Copying, merging, listing, INI sections, template files and streams (fmxQXStyle.TemplateFiles.cpp)

    void Assign(const fw::TPersistent* source) override;
    void AssignStyleTemplates(const TQXStyleTemplateCollection& source, bool copyIds);
    /// Merges `other` in; `map`, when given, receives the index here of each template of `other`.
    void MergeWith(const TQXStyleTemplateCollection& other, TQXIntegerList* map);
    void Sort();
    void AssignToStrings(
        fw::TStrings& strings, bool withIds, TQXStyleTemplateKinds kinds, const TQXStyleTemplate* exclude) const;

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const;
    /// Fails (EFolianError) before anything is cleared when a count is out of bounds.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section);
    void SaveToINIEx(fw::TCustomIniFile& ini, fw::UnicodeView section, TQXStyleUnits units) const;
    void LoadFromINIEx(const fw::TCustomIniFile& ini, fw::UnicodeView section, TQXStyleUnits units, TQXStyle* style);
    // Template files: true on success. A file that fails to load leaves the collection as it was.
    bool SaveToQXST(const std::filesystem::path& fileName, TQXStyleUnits units) const;
    bool LoadFromQXST(const std::filesystem::path& fileName, TQXStyleUnits units, TQXStyle* style);
    bool SaveToStreamQXST(fw::TStream& stream, TQXStyleUnits units) const;
    bool LoadFromStreamQXST(fw::TStream& stream, TQXStyleUnits units, TQXStyle* style);
    bool InsertFromQXST(const std::filesystem::path& fileName, TQXStyleUnits units, TQXStyle* style);

protected:
    void Notify(fw::TCollectionItem* item, fw::TCollectionNotification action) override;

private:
    friend class TQXStyleTemplate;
    /// Whether links resolve at once: the owner is a component that is not being loaded.
    bool IsLive() const;

    int FNameCounter = 0;
    TQXStyleTemplate* FNormalStyleTemplate = nullptr;
    std::unique_ptr<TQXIntegerList> FForbiddenIds;
    std::unordered_map<int, TQXStyleTemplate*> FById;
};

} // namespace folian
