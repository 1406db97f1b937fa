#pragma once

// The `Document` property of a viewer: one persistent value that stands for the whole document, so that
// data binding and database fields can read and write a document at once. Assigning one viewer's document
// to another copies it through the native format; every other pairing goes to the registered assigners,
// the first of which that accepts the pair does the work.
//
// `TQXFileFormatComponent` is the base of file-format plug-ins: components that load, insert, save or
// export one format for a viewer.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwPersistent.h"
#include "framework/streaming/fwProperties.h"

#include "viewer/fmxFolian.h"

#include <cstdint>

namespace folian {

class TCustomFolian;

class TQXDocumentProperty : public fw::TPersistent {
    FW_CLASS(TQXDocumentProperty, fw::TPersistent)

public:
    /// `owner` owns the property and outlives it; `isStored` is also the default of the stored flag.
    TQXDocumentProperty(TCustomFolian* owner, bool isStored);
    static void Publish(fw::Properties<TQXDocumentProperty>& table);

    TCustomFolian* Owner() const { return FOwner; }
    TQXDBFieldFormat FieldFormat() const { return FFieldFormat; }
    void SetFieldFormat(TQXDBFieldFormat value) { FFieldFormat = value; }
    /// -1: the default of the format.
    int CodePage() const { return FCodePage; }
    void SetCodePage(int value) { FCodePage = value; }
    bool AutoDeleteUnusedStyles = false;
    /// An assigner compares the field with the document saved natively and loads nothing when they match.
    bool CheckEquality = false;
    bool IgnoreEscape = false;
    /// Database fields may hold Markdown.
    bool AllowMarkdown = false;
    bool IsStored() const { return FIsStored; }
    void SetIsStored(bool value) { FIsStored = value; }
    /// True when the stored flag differs from its default.
    bool StoreIsDefault() const { return FIsStored != FIsStoredDefault; }

    /// Null clears the owner's document; another document property copies settings and content; anything
    /// else goes to the assigners (fw::EConvertError when none takes it).
    void Assign(const fw::TPersistent* source) override;

    // Hooks for assigners, around reading a document into the owner.

    /// Clears the owner (and its extra documents), deletes unused styles as the settings ask, empties the
    /// background picture when native files load backgrounds, and raises `OnNewDocument`.
    void DoBeforeLoading();
    /// Raises `OnLoadDocument`.
    void DoAfterLoading();
    /// Deletes the unused text, paragraph and list styles when `AutoDeleteUnusedStyles` is set or the field
    /// holds RTF, DOCX or HTML.
    void DoDeleteUnusedStyles();
    /// Formats the owner unless it is being destroyed.
    void FormatOwner();

protected:
    void AssignTo(fw::TPersistent& dest) const override;

private:
    TCustomFolian* FOwner = nullptr;
    TQXDBFieldFormat FFieldFormat = qxdbQXF;
    int FCodePage = -1;
    bool FIsStored = true;
    bool FIsStoredDefault = true;
};

/// Moves documents between a document property and objects of other kinds.
class TQXDocumentPropertyAssigner : public fw::TObject {
    FW_CLASS(TQXDocumentPropertyAssigner, fw::TObject)

public:
    /// True when the pair was handled.
    virtual bool AssignDocumentTo(const TQXDocumentProperty& doc, fw::TPersistent& dest) = 0;
    virtual bool AssignToDocument(TQXDocumentProperty& doc, const fw::TPersistent& source) = 0;
};

/// The registered assigners, asked in the order of registration. Owns them.
class TQXDocumentPropertyAssignerList : public TQXList<TQXDocumentPropertyAssigner> {
public:
    bool AssignDocumentTo(const TQXDocumentProperty& doc, fw::TPersistent& dest);
    bool AssignToDocument(TQXDocumentProperty& doc, const fw::TPersistent& source);
    void RegisterAssigner(fw::Owned<TQXDocumentPropertyAssigner> value);
    /// Removes and frees the assigner; nothing when it is not registered.
    void UnregisterAssigner(TQXDocumentPropertyAssigner* value);
};

/// The process's assigner list, made at first use with the database assigner registered in it.
TQXDocumentPropertyAssignerList* QXDocumentPropertyAssignerList();

FW_ENUM(TQXFileFormatOperation, std::uint8_t, qxffoLoad, qxffoInsert, qxffoSave, qxffoExport)
using TQXFileFormatOperations = fw::Set<TQXFileFormatOperation>;

/// A file-format plug-in. `Operations` never claims what the component does not support.
class TQXFileFormatComponent : public fw::TComponent {
    FW_CLASS(TQXFileFormatComponent, fw::TComponent)

public:
    using fw::TComponent::TComponent;

    TQXFileFormatOperations Operations() const { return FOperations; }
    /// Keeps only the supported operations of `value`.
    void SetOperations(TQXFileFormatOperations value);

    virtual bool SaveToFile(const TQXUnicodeString& fileName, TCustomFolian& qx) = 0;
    virtual bool LoadFromFile(const TQXUnicodeString& fileName, TCustomFolian& qx) = 0;
    virtual bool InsertFromFile(const TQXUnicodeString& fileName, TCustomFolian& qx) = 0;
    virtual TQXFileFormatOperations GetSupportedOperations() = 0;
    virtual bool IsValid() { return true; }

protected:
    /// Starts with every supported operation.
    void Init() override;

private:
    TQXFileFormatOperations FOperations;
};

/// A plug-in that also reads HTML from the clipboard; `useSelection` tells that only a selection was read.
class TQXHTMLComponent : public TQXFileFormatComponent {
    FW_CLASS(TQXHTMLComponent, TQXFileFormatComponent)

public:
    using TQXFileFormatComponent::TQXFileFormatComponent;
    virtual bool LoadFromClipboard(TCustomFolian& qx, bool& useSelection) = 0;
};

class TQXXMLComponent : public TQXFileFormatComponent {
    FW_CLASS(TQXXMLComponent, TQXFileFormatComponent)

public:
    using TQXFileFormatComponent::TQXFileFormatComponent;
};

} // namespace folian
