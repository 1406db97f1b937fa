// Root events: handler lists, assignment queries under a page-layout host, and the hooks' defaults and
// hand-offs to the viewer's events.

#include "document/fmxQXDataRootPropsEx.h"
#include "support/DocBuilder.h"

#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::MakeTestDocument;
using testing::TestDocument;

/// A page-layout host that lets through only the events it names.
class Host final : public IQXPaginexInterface {
public:
    virtual ~Host() = default;
    // Events the host admits to; while the list is empty it denies them all. Tests rewrite it
    // between queries, so one host can stand in for several configurations.
    std::vector<TQXHostEvent> Allowed;
    std::vector<std::string> Calls;
    fw::TControl* GetControl() override { return nullptr; }
    TQXColorMode GetColorMode() override { return qxcmGrayScale; }
    bool IsEventAssigned(TQXHostEvent event) override
    {
        return std::find(Allowed.begin(), Allowed.end(), event) != Allowed.end();
    }
    void BeforeSaving(fw::TControl*) override { Calls.push_back("before saving"); }
    void AfterReadNote(TCustomQXData*, int itemNo) override { Calls.push_back("note " + std::to_string(itemNo)); }
};

/// An item that writes its hint in HTML itself.
class HintWritingItem : public TCustomQXItemInfo {
    FW_CLASS(HintWritingItem, TCustomQXItemInfo)

public:
    // Takes the picture kind as its style number, so it is not taken for a text item whose StyleNo
    // names a text style.
    explicit HintWritingItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikPicture; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        // Just this one property is forced to true and the rest go to the base class.
        // WriteHyperlink is expected to leave the hint out of its extras for such an item, since
        // the item would otherwise write it a second time.
        return prop == qxbpSavesHintToHTML || TCustomQXItemInfo::GetBoolValue(prop);
    }
};

// Spelling service with a single known mistake. It returns suggestions for "teh" and an empty list
// for other words, and the spelling test expects that empty list to mean the word is correct.
class Spelling : public fw::IFMXSpellCheckerService {
public:
    std::vector<TQXUnicodeString> CheckSpelling(const TQXUnicodeString& word) override
    {
        if (word == u"teh")
            return {u"the", u"ten"};
        return {};
    }
    std::vector<TQXUnicodeString> GuessCompletions(const TQXUnicodeString&) override { return {}; }
};

TEST(RootEvents, HandlerListsComeAndGo)
{
    auto doc = MakeTestDocument();
    TQXDataRootEvents& events = *doc->RootEvents;
    auto a = fw::Make<fw::TObject>();
    auto b = fw::Make<fw::TObject>();
    std::vector<fw::TObject*> senders;
    // Both owners register this same handler, so the vector shows how many calls were made and
    // what was passed as sender: the document, not the object the entry was registered under.
    const fw::TNotifyEvent record = [&](fw::TObject* sender) { senders.push_back(sender); };

    // Runs before anything is registered. It must do nothing, or the exact two-element comparison
    // below would fail.
    events.ExecuteResize();
    events.RegisterEventHandler(a.get(), record, events.ResizeHandlers);
    events.RegisterEventHandler(b.get(), record, events.ResizeHandlers);
    events.ExecuteResize();
    EXPECT_EQ(senders, (std::vector<fw::TObject*>{doc.get(), doc.get()}));
    // Entries are found by their owner. Removing one of two keeps the list alive; removing the
    // last one frees it and sets the caller's pointer back to null, which is why the field itself
    // is passed.
    events.UnregisterEventHandler(a.get(), events.ResizeHandlers);
    ASSERT_NE(events.ResizeHandlers, nullptr);
    events.UnregisterEventHandler(b.get(), events.ResizeHandlers);
    EXPECT_EQ(events.ResizeHandlers, nullptr);
    // The list is already gone here, so unregistering must accept a null list pointer.
    events.UnregisterEventHandler(b.get(), events.ResizeHandlers);

    // The style-templates hook calls the viewer's event, then the list.
    std::vector<std::string> order;
    doc->Events.OnStyleTemplatesChange = [&](fw::TObject*) { order.push_back("viewer"); };
    events.RegisterEventHandler(
        a.get(), [&](fw::TObject*) { order.push_back("list"); }, events.StyleTemplatesChangeHandlers);
    events.ExecuteStyleTemplatesChange();
    EXPECT_EQ(order, (std::vector<std::string>{"viewer", "list"}));

    // The lock is a counter, not a flag. Two locks followed by one unlock leave it at one, still
    // locked; the second unlock brings it to zero.
    events.LockOnSelect();
    events.LockOnSelect();
    events.UnlockOnSelect();
    EXPECT_TRUE(events.IsOnSelectLocked());
    events.UnlockOnSelect();
    EXPECT_FALSE(events.IsOnSelectLocked());
}

// Covers a handler that changes the list while ExecuteSave is still walking it. Owner a registers
// first, yet the expected result is "b" alone, so the walk has to start from the newest entry and
// must notice that a has disappeared before its turn.
TEST(RootEvents, AHandlerThatUnregistersTheLastEntryFreesTheListUnderTheWalk)
{
    auto doc = MakeTestDocument();
    TQXDataRootEvents& events = *doc->RootEvents;
    auto a = fw::Make<fw::TObject>();
    auto b = fw::Make<fw::TObject>();
    std::string calls;
    events.RegisterEventHandler(
        a.get(), [&](fw::TObject*) { calls += "a"; }, events.SaveHandlers);
    events.RegisterEventHandler(
        b.get(),
        [&](fw::TObject*) {
            calls += "b";
            events.UnregisterEventHandler(a.get(), events.SaveHandlers);
            // Removes the last entry, so the list is freed while ExecuteSave is still inside this
            // call. After the handler returns, the walk may not touch the list again without first
            // checking that it still exists.
            events.UnregisterEventHandler(b.get(), events.SaveHandlers);
        },
        events.SaveHandlers);
    events.ExecuteSave();
    EXPECT_EQ(calls, "b") << "a was removed before its turn";
    EXPECT_EQ(events.SaveHandlers, nullptr);
}

TEST(RootEvents, APageLayoutHostDecidesWhichHandlersCount)
{
    auto doc = MakeTestDocument();
    TQXDataRootEvents& events = *doc->RootEvents;
    EXPECT_FALSE(events.IsOnCopyAssigned());
    // Without a host, the viewer's event alone decides: setting OnCopy turns the answer from false
    // to true.
    doc->Events.OnCopy = [](fw::TObject*) {};
    doc->Events.OnReadField = [](fw::TObject*, const TQXUnicodeString&, const TQXFieldContext&, TQXLoadFormat,
                                  TQXFieldResultData&, bool&) {};
    EXPECT_TRUE(events.IsOnCopyAssigned());

    // Together with OnCopy and OnReadField above, all five queried events now have a handler. A
    // false answer in the loop below can therefore only come from the host.
    doc->Events.OnReadHyperlink = [](fw::TObject*, const TQXUnicodeString&, const TQXUnicodeString&, TQXLoadFormat,
                                      int&, TQXTag&, TQXUnicodeString&) {};
    doc->Events.OnWriteHyperlink
        = [](fw::TObject*, int, TCustomQXData*, int, TQXSaveFormat, TQXUnicodeString&, TQXUnicodeString&) {};
    doc->Events.OnReadMergeField = [](fw::TObject*, const TQXUnicodeString&, const TQXUnicodeString&, TQXLoadFormat,
                                       int&, TQXTag&, TQXUnicodeString&) {};

    // Each query asks the host about its own event.
    Host host;
    doc->Host = &host;
    // Pointers to members let the nested loops try all 25 pairs of allowed event and query. Just
    // the five matching pairs may answer true, so a query that asks about a neighbouring event is
    // caught.
    const std::pair<TQXHostEvent, bool (TQXDataRootEvents::*)()> queries[] = {
        {qxheOnCopy, &TQXDataRootEvents::IsOnCopyAssigned},
        {qxheOnReadHyperlink, &TQXDataRootEvents::IsOnReadHyperlinkAssigned},
        {qxheOnWriteHyperlink, &TQXDataRootEvents::IsOnWriteHyperlinkAssigned},
        {qxheOnReadMergeField, &TQXDataRootEvents::IsOnReadMergeFieldAssigned},
        {qxheOnReadField, &TQXDataRootEvents::IsOnReadFieldAssigned},
    };
    for (const auto& [allowed, _] : queries) {
        // Replaces the previous permission instead of adding to it. With qxheOnCopy allowed, for
        // example, IsOnCopyAssigned is true while the other four are false, although their
        // handlers are set.
        host.Allowed = {allowed};
        for (const auto& [event, query] : queries)
            EXPECT_EQ((events.*query)(), event == allowed) << fw::EnumName(event) << " with " << fw::EnumName(allowed);
    }

    // Progress and item saving ask the viewer only.
    EXPECT_FALSE(events.IsOnProgressAssigned());
    doc->Events.OnProgress = [](fw::TObject*, TQXLongOperation, TQXProgressStage, int) {};
    // The host is still attached and allows just qxheOnReadField, the last entry of the table, so
    // this true can only come from the viewer's own event.
    EXPECT_TRUE(events.IsOnProgressAssigned());
}

TEST(RootEvents, HyperlinksWithoutHandlersUseTheTag)
{
    auto doc = MakeTestDocument();
    TQXDataRootEvents& events = *doc->RootEvents;
    struct Case {
        int kindIn, kindOut;
    };
    // A picture becomes a hot picture and a bullet becomes a hotspot, while text style 0 is
    // returned as it came, because text needs no separate item kind to be a link.
    for (const auto& c : {Case{qxikPicture, qxikHotPicture}, Case{qxikBullet, qxikHotspot}, Case{0, 0}}) {
        // ReadHyperlink changes the kind in place, so it works on a copy of the case's input.
        int kind = c.kindIn;
        TQXTag tag;
        TQXUnicodeString name;
        events.ReadHyperlink(doc.get(), u"http://a", u"", qxlfRTF, kind, tag, name);
        EXPECT_EQ(kind, c.kindOut);
        EXPECT_EQ(tag, u"http://a");
    }

    // A handler sees the kind already turned into its hyperlink form, and decides the tag.
    int seenKind = 0;
    doc->Events.OnReadHyperlink = [&](fw::TObject*, const TQXUnicodeString&, const TQXUnicodeString&, TQXLoadFormat,
                                      int& styleNo, TQXTag& itemTag, TQXUnicodeString&) {
        seenKind = styleNo;
        itemTag = u"mine";
    };
    int kind = qxikPicture;
    TQXTag tag;
    TQXUnicodeString name;
    events.ReadHyperlink(doc.get(), u"http://a", u"", qxlfRTF, kind, tag, name);
    EXPECT_EQ(seenKind, qxikHotPicture);
    EXPECT_EQ(tag, u"mine");

    // Item 0 is plain text and item 1 writes its own hint. Both get the same hint below, so any
    // difference in the extras comes from the item's class.
    DocBuilder(*doc).Para().Text(u"link").Tag(u"http://b").Item(fw::Make<HintWritingItem>(doc.get())).Tag(u"p");
    doc->GetItem(0)->Hint = u"tip";
    doc->GetItem(1)->Hint = u"tip";
    // Filled with old values to prove that WriteHyperlink overwrites both outputs. The second call
    // starts with the hint code left by the first and must still end with empty extras.
    TQXUnicodeString target = u"old", extras = u"old";
    events.WriteHyperlink(1, doc.get(), 0, qxsfHTML, target, extras);
    EXPECT_EQ(target, u"http://b");
    EXPECT_EQ(extras, QX_GetHintStr(qxsfHTML, u"tip"));
    events.WriteHyperlink(1, doc.get(), 1, qxsfHTML, target, extras);
    EXPECT_EQ(target, u"p");
    EXPECT_EQ(extras, u"");
}

TEST(RootEvents, HooksReportWhetherTheHandlerDidTheWork)
{
    auto doc = MakeTestDocument();
    TQXDataRootEvents& events = *doc->RootEvents;
    TQXUnicodeString text;
    // False means the caller still has to save the item itself, which is the answer when no
    // handler is assigned.
    EXPECT_FALSE(events.SaveItemToFile(u"/tmp", doc.get(), 0, qxsfHTML, text));
    // Captured by reference, so the one handler below can be switched between both answers without
    // being assigned again.
    bool handlerDoDefault = true;
    doc->Events.OnSaveItemToFile = [&](fw::TObject*, const TQXUnicodeString&, TCustomQXData*, int, TQXSaveFormat,
                                       TQXUnicodeString& t, bool& doDefault) {
        t = u"<x>";
        doDefault = handlerDoDefault;
    };
    // The handler has filled in the text but still asks for the default, so the result stays
    // false. The return value is the opposite of doDefault, not a sign that a handler ran.
    EXPECT_FALSE(events.SaveItemToFile(u"/tmp", doc.get(), 0, qxsfHTML, text));
    handlerDoDefault = false;
    EXPECT_TRUE(events.SaveItemToFile(u"/tmp", doc.get(), 0, qxsfHTML, text));
    EXPECT_EQ(text, u"<x>");

    EXPECT_EQ(events.GetImageFileName(u"a.png"), u"a.png");
    doc->Events.OnAssignImageFileName = [](fw::TObject*, TQXUnicodeString& fileName) { fileName += u".bak"; };
    EXPECT_EQ(events.GetImageFileName(u"a.png"), u"a.png.bak");

    // Both variables start with the opposite of what is expected. Without a handler the hook must
    // still reset them to an empty location and true, or a caller would act on leftovers.
    TQXUnicodeString location = u"old";
    bool doDefault = false;
    events.HTMLSaveImage(doc.get(), 0, u"/tmp", 0, location, doDefault);
    EXPECT_EQ(location, u"");
    EXPECT_TRUE(doDefault);

    doc->Events.OnSaveRTFExtra
        = [](fw::TObject*, TQXRTFSaveArea, fw::TObject*, int, int, bool, TQXUnicodeString& s) { s = u"\\x\u00E9"; };
    // The code page decides how the handler's Unicode string becomes RTF bytes: in 1252, U+00E9 is
    // the single byte E9.
    doc->Style->SetDefCodePage(1252);
    EXPECT_EQ(events.GetExtraRTFCode(qx_rtfs_Doc, nullptr, 0, 0, false), "\\x\xE9");
    doc->Events.OnSaveDocXExtra
        = [](fw::TObject*, TQXDocXSaveArea, fw::TObject*, int, int, TQXUnicodeString& s) { s = u"\u00E9"; };
    // DocX code is returned as UTF-8 whatever the style sheet's code page is, so the same U+00E9
    // becomes the two bytes C3 A9.
    EXPECT_EQ(events.GetExtraDocXCode(qx_docxs_Settings, nullptr, 0, 0), "\xC3\xA9");
    EXPECT_EQ(events.GetExtraHTMLCode(qx_thms_Head, true), u"");
}

TEST(RootEvents, TheStyleSheetPointsAtTheSavedItemOnlyDuringTheHandler)
{
    auto doc = MakeTestDocument();
    TQXStyle& style = *doc->Style;
    TCustomQXData* seenData = nullptr;
    int seenItem = 0;
    // The handler is not told the document or item number directly; it reads them from the style
    // sheet, which holds them for the length of the call.
    doc->Events.OnSaveComponentToFile
        = [&](fw::TObject*, const TQXUnicodeString&, fw::TPersistent*, TQXSaveFormat, TQXUnicodeString& result) {
              seenData = static_cast<TCustomQXData*>(style.QXData.Get());
              seenItem = style.ItemNo;
              result = u"file.bin";
          };
    // The document is empty, so item 4 does not exist; the number only has to reach the handler.
    EXPECT_EQ(doc->RootEvents->SaveComponentToFile(u"/tmp", nullptr, doc.get(), 4, qxsfHTML), u"file.bin");
    EXPECT_EQ(seenData, doc.get());
    EXPECT_EQ(seenItem, 4);
    // Null and -1 are the resting values. If they were left set, later code reading the style
    // sheet would take an old item for the one being saved.
    EXPECT_EQ(style.QXData.Get(), nullptr);
    EXPECT_EQ(style.ItemNo, -1);

    doc->Events.OnSaveImage2 = [&](fw::TObject*, TQXGraphicFM*, TQXSaveFormat, const TQXUnicodeString&,
                                   const TQXUnicodeString&, int&, TQXUnicodeString&, bool&) {
        seenItem = style.ItemNo;
        // Leaves the hook by an exception, to show that the style sheet's item number is put back
        // on that path too and not only after a normal return.
        throw std::runtime_error("disk full");
    };
    TQXUnicodeString location;
    bool doDefault = false;
    int saveNo = 0;
    EXPECT_THROW(doc->RootEvents->SaveImage2(doc.get(), 7, nullptr, qxsfHTML, u"", u"img", saveNo, location, doDefault),
        std::runtime_error);
    EXPECT_EQ(seenItem, 7);
    EXPECT_EQ(style.ItemNo, -1);
    // It started as false and the handler never wrote to it, so the hook must have set it to true
    // before calling the handler.
    EXPECT_TRUE(doDefault);

    bool invalid = false;
    // The handler creates no picture and reports the failure through the viewer's flag.
    // ImportPicture passes that on in its last argument and clears the flag, so the next import
    // does not inherit it.
    doc->Events.OnImportPicture = [&](fw::TObject*, const TQXUnicodeString&, int, int, fw::Owned<TQXGraphicFM>&) {
        doc->Events.CurPictureInvalid = true;
    };
    EXPECT_EQ(doc->RootEvents->ImportPicture(u"x.png", 0, 0, invalid), nullptr);
    EXPECT_TRUE(invalid);
    EXPECT_FALSE(doc->Events.CurPictureInvalid);
}

TEST(RootEvents, SpellingAsksTheHandlerOrTheService)
{
    auto doc = MakeTestDocument();
    TQXDataRootEvents& events = *doc->RootEvents;
    // With neither a handler nor a service there is nobody to ask, and then no word counts as
    // misspelled.
    EXPECT_FALSE(events.CanCheckSpelling());
    EXPECT_FALSE(events.IsWordMisspelled(doc.get(), 0, 1, u"teh"));

    events.SpellService = std::make_shared<Spelling>();
    EXPECT_TRUE(events.CanCheckSpelling());
    EXPECT_TRUE(events.IsWordMisspelled(doc.get(), 0, 1, u"teh"));
    EXPECT_FALSE(events.IsWordMisspelled(doc.get(), 0, 1, u"the"));
    // Starts with an entry that must vanish: the suggestions replace the vector's contents and are
    // not appended to them.
    std::vector<TQXUnicodeString> suggestions{u"stale"};
    events.GetSpellingSuggestions(u"teh", 0, suggestions);
    EXPECT_EQ(suggestions, (std::vector<TQXUnicodeString>{u"the", u"ten"}));

    // The handler comes first and is given the item's text style; the default style of the paragraph is
    // looked up without touching the item or the style sheet (this runs off the main thread).
    TQXStyle& style = *doc->Style;
    const int defStyle = style.AddTextStyle();
    style.ParaStyles()->Items(0)->DefStyleNo = defStyle;
    // The largest int is the style number of an item that follows its paragraph's default style,
    // so the hook has to resolve it before it can tell the handler a real style.
    DocBuilder(*doc).Para().Text(u"teh", std::numeric_limits<int>::max());
    // Counted after the text is added, so a style created merely by asking about the word would
    // show up in the comparison below.
    const int textStyles = style.TextStyles()->Count();
    int seenStyle = -1;
    doc->Events.OnSpellingCheck = [&](fw::TObject*, const TQXUnicodeString& word, int styleNo, bool& misspelled) {
        seenStyle = styleNo;
        misspelled = word == u"teh";
    };
    style.ParaStyles()->Items(0)->DefStyleNo = defStyle;
    EXPECT_TRUE(events.IsWordMisspelled(doc.get(), 0, 1, u"teh"));
    // The service is still set and would also have called "teh" misspelled, so it is this recorded
    // style that proves the handler was asked.
    EXPECT_EQ(seenStyle, defStyle);
    EXPECT_EQ(doc->GetItem(0)->StyleNo, std::numeric_limits<int>::max());
    EXPECT_EQ(style.TextStyles()->Count(), textStyles);

    // Under style templates it is the style that is drawn, which the paragraph's template makes of the
    // paragraph's default; an item that follows the default keeps saying so.
    TQXStyleTemplate* heading = style.StyleTemplates()->Add();
    heading->SetName(u"Heading");
    style.ParaStyles()->Items(1)->StyleTemplateId = heading->GetId();
    style.ParaStyles()->Items(1)->DefStyleNo = defStyle;
    doc->RootProperties->UseStyleTemplates = true;
    // Uses paragraph style 1, the one tied to the template, and again follows the default. The
    // text goes to the end of the document, hence the item number taken from the count.
    DocBuilder(*doc).Para(1).Text(u"teh", std::numeric_limits<int>::max());
    const int itemNo = doc->GetItemCount() - 1;
    EXPECT_TRUE(events.IsWordMisspelled(doc.get(), itemNo, 1, u"teh"));
    EXPECT_EQ(seenStyle, defStyle) << "not drawn yet: nothing is added for the question";
    EXPECT_EQ(style.TextStyles()->Count(), textStyles);
    // Asking for the drawn style is what adds it to the style sheet: the count is one higher
    // below. From then on the spelling hook finds that style and reports it in place of the
    // paragraph's default.
    const int drawn = doc->GetItemStyle(itemNo);
    ASSERT_NE(drawn, defStyle);
    EXPECT_TRUE(events.IsWordMisspelled(doc.get(), itemNo, 1, u"teh"));
    EXPECT_EQ(seenStyle, drawn);
    EXPECT_EQ(style.TextStyles()->Count(), textStyles + 1);
    doc->Events.OnGetSpellingSuggestions
        = [](fw::TObject*, const TQXUnicodeString&, int, std::vector<TQXUnicodeString>& s) { s = {u"mine"}; };
    // The service would offer "the" and "ten", which are also still in the vector. Getting "mine"
    // alone shows both that the handler wins and that the old contents are dropped.
    events.GetSpellingSuggestions(u"teh", 0, suggestions);
    EXPECT_EQ(suggestions, (std::vector<TQXUnicodeString>{u"mine"}));
}

} // namespace
} // namespace folian
