// Markdown settings: what is streamed, when a change is announced, and what a copy takes.

#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// Checks the settings object on its own: which properties a stream would hold, which setters
// announce a change and what Assign copies. Properties are looked up through the class's published
// metadata, so the tests see what streaming sees. Here Changed is replaced by a counter, which
// lets a test tell a real change from setting an equal value.
class CountingProperties : public TQXMarkdownProperties {
public:
    using TQXMarkdownProperties::TQXMarkdownProperties;
    void Changed() override { ++Changes; }
    int Changes = 0;
};

// A property counts as stored when its own condition allows it and its value differs from the
// default. An unknown name fails the test and yields false without touching the null pointer.
bool IsStored(const TQXMarkdownProperties& props, std::string_view name)
{
    const auto* info = fw::FindProperty(TQXMarkdownProperties::StaticClass(), name);
    EXPECT_NE(info, nullptr) << name;
    return info && info->IsStored(props) && !info->IsDefault(props);
}

// The default for objects created with true, and an ordinary value to be stored for those created
// with false.
const TQXMarkdownSaveOptions InlineSet = {qxmdsoUseSetextHeadings, qxmdsoUseItemImageFileNames, qxmdsoInlineImages};

TEST(MarkdownSettings, SaveOptionsAreStoredAgainstTheirOwnDefault)
{
    auto plain = fw::Make<TQXMarkdownProperties>(false);
    EXPECT_FALSE(IsStored(*plain, "SaveOptions"));
    plain->SetSaveOptions(InlineSet);
    EXPECT_TRUE(IsStored(*plain, "SaveOptions"));

    auto inlined = fw::Make<TQXMarkdownProperties>(true);
    EXPECT_EQ(inlined->SaveOptions(), InlineSet);
    EXPECT_FALSE(IsStored(*inlined, "SaveOptions"));
    // The reverse case: the default set of a plain object has to be written for this one, or
    // reading it back would give the inline set.
    inlined->SetSaveOptions(TQXMarkdownProperties::DefaultSaveOptions(false));
    EXPECT_TRUE(IsStored(*inlined, "SaveOptions"));

    // A copy takes the source's flag, and so its default.
    auto copy = fw::Make<TQXMarkdownProperties>(false);
    // The source is a temporary that is gone after this statement, so the checks below rely on
    // what the copy itself holds.
    copy->Assign(fw::Make<TQXMarkdownProperties>(true).get());
    EXPECT_TRUE(copy->PreferInlineImages());
    EXPECT_FALSE(IsStored(*copy, "SaveOptions"));
}

TEST(MarkdownSettings, ImagesPrefixIsStoredUnlessImg)
{
    auto props = fw::Make<TQXMarkdownProperties>();
    EXPECT_FALSE(IsStored(*props, "ImagesPrefix"));
    // An empty prefix is a real choice. Left out of the stream, it would come back as img.
    props->SetImagesPrefix(u"");
    EXPECT_TRUE(IsStored(*props, "ImagesPrefix"));
    props->SetImagesPrefix(u"pic");
    EXPECT_TRUE(IsStored(*props, "ImagesPrefix"));
}

TEST(MarkdownSettings, OnlyRealChangesAreAnnounced)
{
    auto props = fw::Make<CountingProperties>();
    // These calls up to the check pass values a new object already has, so none may count as a
    // change.
    props->SetLineWidth(80);
    props->SetSaveHiddenText(true);
    props->SetImagesPrefix(u"img");
    props->SetExtensions({qxmdeTables, qxmdeFootnotes});
    props->SetNotesSavedAsFootnotes({qxntFootnote, qxntEndnote, qxntSidenote});
    props->SetLoadOptions(props->LoadOptions());
    props->SetSaveOptions(props->SaveOptions());
    props->DefaultItemProperties()->SetTableCellWidthPix(150);
    props->DefaultItemProperties()->SetBreakColor(0);
    EXPECT_EQ(props->Changes, 0);

    props->SetLineWidth(0);
    props->SetLoadOptions({qxmdloKeepLineBreaks});
    // Belongs to the nested object, yet reaches the counter of its owner; with the line width and
    // load options that makes 3.
    props->DefaultItemProperties()->SetListLeftIndentPix(10);
    EXPECT_EQ(props->Changes, 3);

    // Assigning the item looks always announces, even when nothing differs.
    auto same = fw::Make<TQXMarkdownDefaultItemProperties>();
    same->Assign(props->DefaultItemProperties());
    props->SetDefaultItemProperties(same.get());
    EXPECT_EQ(props->Changes, 4);
}

TEST(MarkdownSettings, AssignCopiesEverySettingButNoEvent)
{
    auto source = fw::Make<TQXMarkdownProperties>();
    // The values are chosen away from the defaults, so a setting that Assign forgot shows up as a
    // difference.
    source->SetLineWidth(40);
    source->SetSaveHiddenText(false);
    source->SetImagesPrefix(u"p");
    source->SetExtensions({});
    source->SetNotesSavedAsFootnotes({qxntTextBox});
    source->SetLoadOptions({qxmdloKeepLineBreaks});
    source->SetSaveOptions({qxmdsoCompact});
    source->TableSyntax = qxmdtsAtlassian;
    auto* looks = source->DefaultItemProperties();
    looks->SetBreakColor(0xFF112233);
    looks->SetImageVAlign(qxvaMiddle);
    looks->SetListMarkerIndentPix(5);
    looks->SetListLeftIndentPix(6);
    looks->SetBlockQuoteBackColor(0xFFEEEEEE);
    looks->SetCodeBlockBackColor(0xFFDDDDDD);
    looks->SetTableCellWidthPix(-20);
    source->OnGetDefaultTextStyle = [](fw::TObject*, int& styleNo) { styleNo = 3; };

    auto copy = fw::Make<TQXMarkdownProperties>();
    copy->Assign(source.get());
    // Going through the metadata brings newly published properties into the comparison. They still
    // need a non-default value above, because two untouched defaults are equal anyway.
    for (const auto* info : fw::PublishedProperties(TQXMarkdownProperties::StaticClass())) {
        // Nested objects are skipped here and compared property by property in the next loop.
        if (info->Kind() != fw::pkObject) {
            EXPECT_TRUE(info->SameValue(*copy, *source)) << info->Name();
        }
    }
    for (const auto* info : fw::PublishedProperties(TQXMarkdownDefaultItemProperties::StaticClass()))
        EXPECT_TRUE(info->SameValue(*copy->DefaultItemProperties(), *looks)) << info->Name();
    // The looks are copied by value into the copy's own object; sharing one would let a change in
    // either document affect the other.
    EXPECT_NE(copy->DefaultItemProperties(), looks);
    EXPECT_FALSE(copy->OnGetDefaultTextStyle);
}

} // namespace
} // namespace folian
