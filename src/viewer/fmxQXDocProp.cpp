/*
 * Lets a whole viewer document be assigned like a single value. Another document property is
 * copied through a native-format stream; other sources and targets are offered to a process-wide
 * list of assigners, and the base class gets what they refuse. An assigner that loads a document
 * brackets its work with the hooks here: DoBeforeLoading first, then DoDeleteUnusedStyles and
 * DoAfterLoading, and FormatOwner last. The file also holds the base of the format plug-ins, which
 * limits the enabled operations to the supported ones.
 */
#include "viewer/fmxQXDocProp.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXBack.h"
#include "viewer/fmxQXDBDocProp.h"

namespace folian {

// ---- The document property ----

TQXDocumentProperty::TQXDocumentProperty(TCustomFolian* owner, bool isStored)
    : FOwner(owner), FIsStored(isStored), FIsStoredDefault(isStored)
{
}

void TQXDocumentProperty::Publish(fw::Properties<TQXDocumentProperty>& table)
{
    // The defaults given here repeat the initial values of the members and must change together
    // with them.
    table.Add("FieldFormat", &TQXDocumentProperty::FieldFormat, &TQXDocumentProperty::SetFieldFormat).Default(qxdbQXF);
    table.Add("CodePage", &TQXDocumentProperty::CodePage, &TQXDocumentProperty::SetCodePage).Default(-1);
    table.Add("AutoDeleteUnusedStyles", &TQXDocumentProperty::AutoDeleteUnusedStyles).Default(false);
    table.Add("IgnoreEscape", &TQXDocumentProperty::IgnoreEscape).Default(false);
    table.Add("AllowMarkdown", &TQXDocumentProperty::AllowMarkdown).Default(false);
    table.Add("IsStored", &TQXDocumentProperty::IsStored, &TQXDocumentProperty::SetIsStored)
        .Stored(&TQXDocumentProperty::StoreIsDefault);
}

void TQXDocumentProperty::Assign(const fw::TPersistent* source)
{
    if (!source) {
        FOwner->Clear();
        return;
    }
    if (auto* other = dynamic_cast<const TQXDocumentProperty*>(source)) {
        // Settings are copied before the checks below, so they arrive even when the content is not
        // copied.
        AutoDeleteUnusedStyles = other->AutoDeleteUnusedStyles;
        IgnoreEscape = other->IgnoreEscape;
        FFieldFormat = other->FFieldFormat;
        FCodePage = other->FCodePage;
        TCustomFolian* from = other->FOwner;
        // Content stays as it is when both properties share one viewer, when either viewer has no
        // styles, or in the designer when this document is not stored.
        if (from == FOwner || !from->Style() || !FOwner->Style()
            || (FOwner->ComponentState().Has(fw::csDesigning) && !FIsStored))
            return;
        // The source is saved in full before the target is cleared, and the stream is rewound
        // because saving leaves it at its end.
        fw::TMemoryStream stream;
        from->SaveQXFToStream(stream, false);
        stream.SetPosition(0);
        FOwner->ClearAll();
        FOwner->LoadQXFFromStream(stream);
        if (!FOwner->Flags.Has(qxflPrinting))
            FOwner->Format();
        return;
    }
    if (TQXDocumentPropertyAssignerList* list = QXDocumentPropertyAssignerList())
        if (list->AssignToDocument(*this, *source))
            return;
    Inherited::Assign(source);
}

void TQXDocumentProperty::AssignTo(fw::TPersistent& dest) const
{
    if (TQXDocumentPropertyAssignerList* list = QXDocumentPropertyAssignerList())
        if (list->AssignDocumentTo(*this, dest))
            return;
    Inherited::AssignTo(dest);
}

void TQXDocumentProperty::DoBeforeLoading()
{
    // Clearing comes first: styles count as unused only once the old document no longer refers to
    // them. The event comes last, so its handler finds an empty document.
    FOwner->ClearAll();
    DoDeleteUnusedStyles();
    if (FOwner->QXFOptions().Has(qxfoLoadBack))
        FOwner->BackgroundProperties()->FreeImage();
    if (FOwner->OnNewDocument)
        FOwner->OnNewDocument(FOwner);
}

void TQXDocumentProperty::DoAfterLoading()
{
    if (FOwner->OnLoadDocument)
        FOwner->OnLoadDocument(FOwner);
}

void TQXDocumentProperty::DoDeleteUnusedStyles()
{
    // These three formats trigger the clean-up even when the property is off. A database load runs
    // it twice, before and after reading.
    if (AutoDeleteUnusedStyles || FFieldFormat == qxdbRTF || FFieldFormat == qxdbDocX || FFieldFormat == qxdbHTML)
        FOwner->DeleteUnusedStyles(true, true, true);
}

void TQXDocumentProperty::FormatOwner()
{
    if (!FOwner->IsDestroying())
        FOwner->DoFormat();
}

// ---- The assigners ----

bool TQXDocumentPropertyAssignerList::AssignDocumentTo(const TQXDocumentProperty& doc, fw::TPersistent& dest)
{
    // The first assigner that returns true ends the search, so an earlier registration wins over a
    // later one for the same pair.
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i]->AssignDocumentTo(doc, dest))
            return true;
    return false;
}

bool TQXDocumentPropertyAssignerList::AssignToDocument(TQXDocumentProperty& doc, const fw::TPersistent& source)
{
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i]->AssignToDocument(doc, source))
            return true;
    return false;
}

void TQXDocumentPropertyAssignerList::RegisterAssigner(fw::Owned<TQXDocumentPropertyAssigner> value)
{
    Add(std::move(value));
}

void TQXDocumentPropertyAssignerList::UnregisterAssigner(TQXDocumentPropertyAssigner* value)
{
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i] == value) {
            // Deleting shifts the following indexes, so the loop ends here; the caller's pointer
            // must not be used afterwards.
            Delete(i);
            return;
        }
}

TQXDocumentPropertyAssignerList* QXDocumentPropertyAssignerList()
{
    // Built once, at the first call. The database assigner is added through the local pointer,
    // since calling this function from inside its own initializer would re-enter it. Being first,
    // it takes every field for a viewer with styles before later assigners are asked.
    static const std::unique_ptr<TQXDocumentPropertyAssignerList> list = [] {
        auto made = std::make_unique<TQXDocumentPropertyAssignerList>();
        made->RegisterAssigner(fw::Make<TQXDBDocumentPropertyAssigner>());
        return made;
    }();
    return list.get();
}

// ---- File-format plug-ins ----

void TQXFileFormatComponent::Init()
{
    Inherited::Init();
    // Done here and not in a constructor, where a virtual call would not reach the plug-in's own
    // override.
    SetOperations(GetSupportedOperations());
}

void TQXFileFormatComponent::SetOperations(TQXFileFormatOperations value)
{
    // The product is the intersection: asking for load and save on a component that can only load
    // leaves load.
    FOperations = value * GetSupportedOperations();
}

} // namespace folian
