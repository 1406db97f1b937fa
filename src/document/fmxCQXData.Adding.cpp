// Appending items and text at the end of a document. Nothing here records undo or formats; the host
// formats afterwards. Whether an appended item starts a paragraph, a line inside the paragraph or continues
// the current line is settled in one place, `AdjustItemParaNoBeforeAdding`.

#include "document/fmxCQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXInsertItems.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

namespace folian {

// ---- The low level ----

void TCustomQXData::AddItem(const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    // The item's number is read only after DoAddItem returns, because closing a list marker's line
    // may append an empty text first: with 4 items ending in a marker, a new paragraph gets number
    // 5, not 4. The kinds that go straight to DoAddItem skip the two list calls.
    DoAddItem(text, std::move(item));
    const int itemNo = GetItemCount() - 1;
    AddSeqInList(itemNo);
    AddPrintFieldInList(itemNo);
}

void TCustomQXData::DoAddItem(TQXUnicodeString text, fw::Owned<TCustomQXItemInfo> item)
{
    // The paragraph is settled before the item is handed over, since a closing text added there
    // must land ahead of it. AddItemAsIs on its own leaves the paragraph number and the line
    // options as they come.
    AdjustItemParaNoBeforeAdding(item.get());
    AddItemAsIs(std::move(text), std::move(item));
}

void TCustomQXData::AddItemAsIs(TQXUnicodeString text, fw::Owned<TCustomQXItemInfo> item)
{
    // A copied item brings its own record: it becomes a request for a pending checkpoint like any other
    // (an earlier request wins), so that the chain only ever holds records the container made.
    if (item->Checkpoint) {
        // Only name, event flag and tag are taken over. The old record is freed at the end of this
        // block, also when AddCheckpoint throws, so its links never reach this chain.
        fw::Owned<TQXCPInfo> carried(item->Checkpoint);
        item->Checkpoint = nullptr;
        AddCheckpoint(carried->Name, carried->RaiseEvent, carried->Tag);
    }
    const int itemNo = GetItemCount();
    TQXCPInfo* attached = nullptr;
    if (NotAddedCP) {
        attached = NotAddedCP;
        attached->ItemNo = itemNo;
        TQXCPInfo* prev = LastCP; // `SetCP` moves `LastCP`; the link target must not move with it.
        // SetCP takes NotAddedCP by reference and sets it to null, which spends the request; the
        // local pointer keeps the record for the roll-back. CPCount stays, because the request was
        // counted when it was made.
        SetCP(item.get(), prev, NotAddedCP);
    }
    try {
        // Called while the item is still outside the list, so after a throw only the checkpoint
        // has to be undone. Inserted follows once the item has its place.
        item->Inserting(this, text, !State.Has(qxstClearing));
    } catch (...) {
        // The item goes; its checkpoint stays pending for the next item.
        if (attached) {
            // False keeps the count, since the record lives on as the pending one. NotAddedCP is
            // null after SetCP, so the record is really taken out of the chain here.
            UnlinkCheckpoint(attached, false);
            item->Checkpoint = nullptr;
            NotAddedCP = attached;
        }
        throw;
    }
    TCustomQXItemInfo* added = item.get();
    Items()->AddObject(text, std::move(item));
    added->Inserted(this, itemNo);
}

void TCustomQXData::AdjustItemParaNoBeforeAdding(TCustomQXItemInfo* item)
{
    int count = GetItemCount();
    // A paragraph number of -1 asks to continue the line: after an item of paragraph 3 the new one
    // also gets 3. In an empty document or after a full-width item there is no line to continue,
    // so the request falls through and becomes a line start in paragraph 0.
    if (item->ParaNo == -1 && count > 0 && !GetItem(count - 1)->GetBoolValue(qxbpFullWidth)) {
        item->ItemOptions.Include(qxioSameAsPrev);
        item->ParaNo = GetItem(count - 1)->ParaNo;
        return;
    }
    // A list marker never ends its line.
    if (count > 0 && GetActualStyle(GetItem(count - 1)) == qxikListMarker) {
        // The empty text asks for -1 to join the marker's line, and the coming item then starts
        // the next one. This nests one AddItem in another, so callers must not work out an item
        // number beforehand.
        AddNLW({}, 0, -1, {}, true);
        ++count;
    }
    item->ItemOptions.Exclude(qxioSameAsPrev);
    // A line start becomes a break inside the paragraph when the item asks for it or new
    // paragraphs are switched off. The first item and full-width items are exempt: with
    // FAllowNewPara false, the first text of a document opens a paragraph and the second one gets
    // qxioBR.
    bool br = (item->ItemOptions.Has(qxioBR) || !FAllowNewPara) && !item->GetBoolValue(qxbpFullWidth) && count > 0;
    if (br)
        item->ItemOptions.Include(qxioBR);
    else
        item->ItemOptions.Exclude(qxioBR);
    if (item->ParaNo == -1)
        item->ParaNo = 0;
}

// ---- Text ----

void TCustomQXData::AddNLW(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag, bool processTabs)
{
    auto item = QXItemFactory().TextItemClass.Create(this);
    item->StyleNo = styleNo < 0 ? QXDefaultTextStyleNo : styleNo;
    item->ParaNo = paraNo;
    item->Tag = tag;
    AddItem(processTabs && styleNo >= 0 ? ReplaceTabs(s) : s, std::move(item));
}

void TCustomQXData::AddNL(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    AddNLW(s, styleNo, paraNo, tag, true);
}

void TCustomQXData::AddNLA(const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag)
{
    // The default style is put in here and not left to AddNLW, because the code page has to come
    // from the style the text will really have. Without a style sheet the code page stays 0.
    TQXCodePage codePage = 0;
    if (GetQXStyle()) {
        if (styleNo < 0)
            styleNo = QXDefaultTextStyleNo;
        codePage = GetStyleCodePage(GetActualStyleEx(styleNo, paraNo));
    }
    AddNLW(QXU_AnsiToUnicode(codePage, s8), styleNo, paraNo, tag, true);
}

TQXUnicodeString TCustomQXData::ReplaceTabs(const TQXUnicodeString& s)
{
    TQXStyle* style = GetQXStyle();
    return QX_ReplaceTabs(s, style ? style->SpacesInTab() : 8);
}

void TCustomQXData::AddTextNLA(const TQXAnsiString& s8, int styleNo, int firstParaNo, int otherParaNo,
    bool asSingleParagraph, const TQXTag& tag, TQXCodePage codePage)
{
    // Zero means that the caller named no code page. One code page serves the whole text here,
    // while AddNLA takes it from the text style.
    if (codePage == 0)
        if (TQXStyle* style = GetQXStyle())
            codePage = style->DefCodePage();
    AddTextNLW(QXU_AnsiToUnicode(codePage, s8), styleNo, firstParaNo, otherParaNo, asSingleParagraph, tag);
}

void TCustomQXData::AddTextBlockNLA(
    const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag, TQXCodePage codePage)
{
    // With one paragraph number for all lines and single-paragraph mode, ordinary line ends become
    // breaks inside the paragraph; only U+2029 still starts a new one.
    AddTextNLA(s8, styleNo, paraNo, paraNo, true, tag, codePage);
}

namespace {

/// The scan of `AddTextNLW`: the pending segment and how the next item starts.
struct TextScan {
    TCustomQXData& Data;
    int StyleNo;
    int OtherParaNo;
    const TQXTag& Tag;
    TQXUnicodeString Segment;
    int ParaNo;
    // True when the next item has to start a line with ParaNo; cleared once an item has been
    // added.
    bool FromNewLine;
    // A page break waiting for the item that starts the new page.
    bool PageBreak = false;
    // The other half of a two-character line end, dropped if it comes next; 0 when none is
    // awaited.
    char16_t SkipIfEqual = 0;

    /// The paragraph number for an item that starts here: a line start, else -1 (continue the line).
    int StartParaNo() const { return FromNewLine || PageBreak ? ParaNo : -1; }

    void GivePendingBreak()
    {
        // The break goes to the last item of the document, so this must run directly after the
        // item that starts the page was added.
        if (!PageBreak)
            return;
        Data.SetPageBreaksBeforeItems(Data.GetItemCount() - 1, true);
        PageBreak = false;
    }

    void Flush(bool allowEmpty)
    {
        // An empty segment becomes an item only at a line start and when allowed. That keeps the
        // blank line in "a\n\nb": the second line end finds FromNewLine set and adds an empty
        // text. A tab passes false, since the tab item can start the line itself.
        if (Segment.empty() && !(FromNewLine && allowEmpty))
            return;
        // StartParaNo reads FromNewLine and PageBreak, so both may be cleared only after this
        // call.
        Data.AddNLW(Segment, StyleNo, StartParaNo(), Tag, true);
        Segment.clear();
        FromNewLine = false;
        GivePendingBreak();
    }

    void NewLine()
    {
        ParaNo = OtherParaNo;
        FromNewLine = true;
    }
};

/// Reports the share of the text scanned, every 500 characters, when it changed.
struct TextProgress {
    // Stays null for shorter texts and when nobody listens, and Step then returns at once. Length
    // is set together with it, so the division never meets zero.
    TQXDataRootEvents* Events = nullptr;
    std::size_t Length = 0;
    int Countdown = 500;
    int LastPercent = 0;

    void Step(std::size_t scanned)
    {
        if (!Events || --Countdown > 0)
            return;
        Countdown = 500;
        // With 2000000 characters one percent is 20000. The check at 19999 still gives 0, and the
        // next one, at 20499, gives 1 and raises the event.
        int percent = static_cast<int>(scanned * 100 / Length);
        if (percent != LastPercent) {
            LastPercent = percent;
            Events->DoProgress(qxloTextRead, qxpstgRunning, percent);
        }
    }
};

} // namespace

void TCustomQXData::AddTextNLW(const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo,
    bool defAsSingleParagraph, const TQXTag& tag)
{
    // The scan changes the paragraph mode at line ends; the guard gives the caller's mode back on
    // every way out, also when adding an item throws.
    fw::ScopeGuard restoreMode([this, savedMode = FAllowNewPara] { FAllowNewPara = savedMode; });

    TextProgress progress;
    if (s.size() > 1000000)
        if (auto* events = GetRootEvents(); events && events->IsOnProgressAssigned()) {
            progress.Events = events;
            progress.Length = s.size();
            events->DoProgress(qxloTextRead, qxpstgStarting, 0);
        }

    TQXUnicodeString text = s;
    // The scan's pointers lead into this local copy, so it must not change until the loop has
    // ended.
    const char16_t* begin = QXU_ProcessByteOrderMark(text);
    const char16_t* end = text.data() + text.size();
    if (begin == end) {
        // An empty text still makes an empty line when a paragraph is given; with -1 there is
        // nothing to continue the line with, and no item is added.
        if (firstParaNo != -1)
            AddNLW({}, styleNo, firstParaNo, {}, true);
    } else {
        TQXStyle* style = GetQXStyle();
        // Tabs become items of their own only when the sheet's SpacesInTab is zero or less.
        // Otherwise they stay in the segment and ReplaceTabs deals with them when AddNLW adds it.
        const bool processTabs = style && style->SpacesInTab() <= 0;
        const bool processPageBreaks = SupportsPageBreaks();
        TextScan scan{*this, styleNo, otherParaNo, tag, {}, firstParaNo, firstParaNo >= 0};
        for (const char16_t* p = begin; p != end; ++p) {
            char16_t c = *p;
            progress.Step(static_cast<std::size_t>(p - begin));
            if (scan.SkipIfEqual) {
                bool skip = c == scan.SkipIfEqual;
                // Forgotten after one character, whatever that was: "\r\n" ends one line, while
                // "\n\n" ends two because the second "\n" is not the awaited "\r".
                scan.SkipIfEqual = 0;
                if (skip)
                    continue;
            }
            switch (c) {
            case 0:
                scan.Segment += u'?';
                break;
            case u'\t':
                if (!processTabs) {
                    scan.Segment += c;
                    break;
                }
                scan.Flush(false);
                {
                    auto tab = QXItemFactory().TabItemClass.Create(this);
                    tab->SetAssociatedTextStyleNo(styleNo);
                    // The flush above may have used up the line start: in "a\tb" the text takes it
                    // and the tab gets -1, while in "\tb" the tab itself gets the paragraph
                    // number.
                    tab->ParaNo = scan.FromNewLine ? scan.ParaNo : -1;
                    AddItem({}, std::move(tab));
                }
                scan.FromNewLine = false;
                // A tab that starts the page's first line carries the page break itself.
                scan.GivePendingBreak();
                SetAddParagraphMode(!defAsSingleParagraph);
                break;
            case u'\n':
            case u'\r':
                // Flushing comes before the mode change, because the mode is read when an item is
                // added. For "a\nb" as a single paragraph, "a" still goes in under the caller's
                // mode and "b" becomes a line inside its paragraph.
                scan.Flush(true);
                SetAddParagraphMode(!defAsSingleParagraph);
                scan.SkipIfEqual = c == u'\n' ? u'\r' : u'\n';
                scan.NewLine();
                break;
            case u'\v':
            case u'\x2028':
                scan.Flush(true);
                // These two characters stay inside the paragraph whatever defAsSingleParagraph
                // says, just as U+2029 below always ends it.
                SetAddParagraphMode(false);
                scan.NewLine();
                break;
            case u'\x2029':
                scan.Flush(true);
                SetAddParagraphMode(true);
                scan.NewLine();
                break;
            case u'\f':
                scan.Flush(true);
                // Where page breaks are not supported, a form feed is a plain line end. It leaves
                // the paragraph mode as it is.
                scan.PageBreak = processPageBreaks;
                scan.NewLine();
                break;
            default:
                scan.Segment += c;
            }
        }
        // A text that ends in a line end gets an empty last line: "a\n" gives "a" and an empty
        // item.
        scan.Flush(true);
    }
    if (progress.Events)
        progress.Events->DoProgress(qxloTextRead, qxpstgEnding, 0);
}

// ---- Other kinds ----

void TCustomQXData::AddTab(int textStyleNo, int paraNo)
{
    auto tab = QXItemFactory().TabItemClass.Create(this);
    tab->SetAssociatedTextStyleNo(textStyleNo);
    tab->ParaNo = paraNo;
    // Only provisional: AdjustItemParaNoBeforeAdding takes the option away again when there is no
    // line to continue.
    if (paraNo == -1)
        tab->ItemOptions.Include(qxioSameAsPrev);
    DoAddItem({}, std::move(tab));
}

void TCustomQXData::AddBreak(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag)
{
    // Width 0 asks for one standard pixel in the sheet's units. If there is no sheet or the
    // conversion gives 0, the next step makes it 1, so the break never gets a zero width.
    if (width == 0)
        if (TQXStyle* sheet = GetQXStyle())
            width = sheet->StandardPixelsToUnits(1);
    if (width == 0)
        width = 1;
    auto item = fw::Make<TQXBreakItemInfo>(this, width, style, color);
    item->ItemOptions.Exclude(qxioSameAsPrev);
    // A number other than -1 makes the break start its own line.
    item->ParaNo = 0;
    item->Tag = tag;
    DoAddItem({}, std::move(item));
}

void TCustomQXData::AddBullet(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    auto item = fw::Make<TQXBulletItemInfo>(this, imageIndex, imageList, vAlign, imageWidth, imageHeight);
    item->ParaNo = paraNo;
    item->Tag = tag;
    DoAddItem(name, std::move(item));
}

void TCustomQXData::AddHotspot(const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
    fw::TImageList* imageList, int paraNo, TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    auto item
        = fw::Make<TQXHotspotItemInfo>(this, imageIndex, hotImageIndex, imageList, vAlign, imageWidth, imageHeight);
    item->ParaNo = paraNo;
    item->Tag = tag;
    DoAddItem(name, std::move(item));
}

namespace {

void AddPictureItem(TCustomQXData& data, bool hyperlink, const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic,
    int paraNo, TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    auto item = QXCreateGraphicItem(&data, hyperlink, std::move(graphic), vAlign);
    item->ParaNo = paraNo;
    item->Tag = tag;
    data.DoAddItem(name, std::move(item));
    // The sizes are set by item number, so the picture must be in the document first, and the
    // number is read late because a closing text may have gone in before it.
    const int itemNo = data.GetItemCount() - 1;
    data.SetItemExtraIntProperty(itemNo, qxepImageWidth, imageWidth);
    data.SetItemExtraIntProperty(itemNo, qxepImageHeight, imageHeight);
}

} // namespace

void TCustomQXData::AddPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    AddPictureItem(*this, false, name, std::move(graphic), paraNo, vAlign, tag, imageWidth, imageHeight);
}

void TCustomQXData::AddPictureEx(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign)
{
    AddPictureItem(*this, false, name, std::move(graphic), paraNo, vAlign, {}, 0, 0);
}

void TCustomQXData::AddPictureExTag(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    AddPictureItem(*this, false, name, std::move(graphic), paraNo, vAlign, tag, 0, 0);
}

void TCustomQXData::AddHotPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    AddPictureItem(*this, true, name, std::move(graphic), paraNo, vAlign, tag, imageWidth, imageHeight);
}

void TCustomQXData::AddHotPictureTag(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    AddPictureItem(*this, true, name, std::move(graphic), paraNo, vAlign, tag, 0, 0);
}

void TCustomQXData::AddControl(
    const TQXUnicodeString& name, fw::Owned<fw::TControl> control, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    fw::ClassRef<TQXControlItemInfo> itemClass
        = fw::ClassRef<TQXControlItemInfo>::Cast(QXItemFactory().ControlItemClass.Info());
    auto item = itemClass.Create(this);
    // The item takes the control over in the next step; this pointer remains for setting the
    // parent once the item is in the document. A null control gets no parent.
    fw::TControl* added = control.get();
    item->SetControl(std::move(control));
    item->VAlign = vAlign;
    item->ParaNo = paraNo;
    item->Tag = tag;
    DoAddItem(name, std::move(item));
    if (added)
        QXSetControlParent(added, GetParentControl());
}

void TCustomQXData::AddControlEx(
    const TQXUnicodeString& name, fw::Owned<fw::TControl> control, int paraNo, TQXVAlign vAlign)
{
    AddControl(name, std::move(control), paraNo, vAlign, {});
}

void TCustomQXData::AddControlExTag(
    const TQXUnicodeString& name, fw::Owned<fw::TControl> control, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    AddControl(name, std::move(control), paraNo, vAlign, tag);
}

} // namespace folian
