// Settings of the viewer that live in its document: pass-through properties, units of the document, list
// recounting, scrolling a draw item into view, data binding and the background picture.

#include "ViewerFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "formatting/fmxDLines.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/data/fwObservers.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "viewer/fmxQXDesignRegistry.h"

#include "style/fmxQXStyle.TextStyles.h"
#include <map>

namespace folian::testing {
namespace {

// Sets values through the viewer and reads them back where they take effect: in the root
// properties, in items and draw items, in a page host's records or in rendered pixels. The tests
// share the fixture's viewer and sheet, except those on disposal and on the designer's defaults,
// which make viewers of their own. Some also change state outside the fixture, namely the
// platform, the design registry and the registered styles, and put it back by hand. The page host
// and the fake registry are locals, so they are detached before their test ends.
class SettingsTest : public ViewerTest {
protected:
    // Style keeps ownership of the sheet and the viewer gets a plain pointer.
    SettingsTest() { Viewer->SetStyle(Style.get()); }
};

TEST_F(SettingsTest, PassThroughPropertiesLiveInTheRootProperties)
{
    // Taken before the setters run, so the checks below hold only if the setters change this
    // object in place.
    TQXDataRootProperties& props = *Viewer->RootProperties();
    Viewer->SetRTFOptions({qxrtfSaveHeaderFooter});
    Viewer->SetQXFOptions({qxfoSaveBack});
    Viewer->SetDelimiters(u" ,");
    Viewer->SetNoteText(u"*");
    Viewer->SetUseStyleTemplates(true);
    EXPECT_EQ(props.RTFOptions, TQXRTFOptions{qxrtfSaveHeaderFooter});
    EXPECT_EQ(props.QXFOptions, TQXFOptions{qxfoSaveBack});
    EXPECT_EQ(props.Delimiters, u" ,");
    EXPECT_EQ(props.NoteText, u"*");
    EXPECT_TRUE(props.UseStyleTemplates);
    // Has to come before the DocParameters() call, because that getter creates the object and
    // would turn the answer to true.
    EXPECT_FALSE(Viewer->DocParametersAssigned());
    EXPECT_TRUE(Viewer->DocParameters());
    EXPECT_TRUE(Viewer->DocParametersAssigned()) << "made on first access";
    EXPECT_EQ(Viewer->RealDocumentPixelsPerInch(), 96);
    EXPECT_EQ(Viewer->TextColorFromFMXStyle(), props.TextColor);

    // GetDocObjects() reports without creating, while the viewer's DocObjects() creates on demand,
    // so the null check comes first. `objects` is not used again once SetDocObjects(nullptr) has
    // given the collection up.
    EXPECT_EQ(Viewer->QXData()->GetDocObjects(), nullptr);
    TQXDocObjectCollection* objects = Viewer->DocObjects();
    EXPECT_EQ(Viewer->QXData()->GetDocObjects(), objects) << "the root document's objects are the viewer's";
    Viewer->SetDocObjects(nullptr);
    EXPECT_EQ(Viewer->QXData()->GetDocObjects(), nullptr);
}

// The viewer accepts an edit link and a control value observer but refuses a position link. The
// lookup of the observable member works on the class and needs no viewer.
TEST_F(SettingsTest, DataBindingObservesTheDocument)
{
    EXPECT_TRUE(Viewer->CanObserve(fw::TObserverMapping::EditLinkID));
    EXPECT_TRUE(Viewer->CanObserve(fw::TObserverMapping::ControlValueID));
    EXPECT_FALSE(Viewer->CanObserve(fw::TObserverMapping::PositionLinkID));
    EXPECT_EQ(fw::FindObservableMember(TFolian::StaticClass()), "Document");
}

// Converting changes the lengths in the document's items and leaves the sheet's units alone. With
// 1440 twips to the inch, 2 pixels become 2 * 1440 / 96 = 30. The way back goes by the sheet,
// which still says pixels, so calling both methods is no round trip.
TEST_F(SettingsTest, DocumentLengthsConvertToOtherUnitsAndTheSheetKeepsItsOwn)
{
    ASSERT_EQ(Style->Units(), qxstuPixels);
    Viewer->AddBreakEx(2, qxbsLine, 0xFF000000);
    Viewer->ConvertDocToTwips();
    auto* item = dynamic_cast<TQXBreakItemInfo*>(Viewer->GetItem(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->LineWidth, 30) << "2 pixels at 96 per inch are 30 twips";
    EXPECT_EQ(Style->Units(), qxstuPixels);
    Viewer->ConvertDocToPixels();
    EXPECT_EQ(item->LineWidth, 30) << "the sheet's units are pixels already, so nothing is converted";
}

TEST_F(SettingsTest, ScrollToDrawItemFindsTheTopOfItsLine)
{
    Viewer->SetBounds(0, 0, 300, 100);
    for (int i = 0; i < 20; ++i)
        Viewer->AddNL(u"line", 0, 0);
    TFontInfo* big = Style->TextStyles()->Add();
    big->SetSize(30);
    // Add() appends the new style, so its index is the last one.
    const int bigStyle = Style->TextStyles()->Count() - 1;
    Viewer->AddNL(u"TALL", bigStyle, 0);
    // Add, unlike AddNL, continues the paragraph, which puts this text on the same line as the
    // tall one.
    Viewer->Add(u" small", 0);
    for (int i = 0; i < 20; ++i)
        Viewer->AddNL(u"line", 0, 0);
    Viewer->Format();
    TFolianQXData& data = *Viewer->QXData();
    int tall = -1, small = -1;
    // The twenty lines before them are items 0 to 19, so the tall text is item 20 and the small
    // one item 21.
    data.Item2FirstDrawItem(20, tall);
    data.Item2FirstDrawItem(21, small);
    ASSERT_LT(data.DrawItems[tall]->Top, data.DrawItems[small]->Top) << "the small one sits lower on the line";
    Viewer->ScrollToDrawItem(data, small, false, false);
    // Scrolling to the small item's own top would cut off the tall text beside it, so the target
    // is the top of the line's highest item, plus 1.
    EXPECT_EQ(Viewer->GetVPos(), fw::Round(data.DrawItems[tall]->Top + 1));

    Viewer->ScrollToDrawItem(data, small, true, false);
    const TQXDrawLineInfo* d = data.DrawItems[small];
    // Centring goes by the small item's own box: its middle, less half the client height. With Top
    // 500, Height 20 and a client height of 100 this is (1000 + 20 - 100) / 2 = 460, which leaves
    // the middle, 510, 50 below the top edge.
    EXPECT_EQ(Viewer->GetVPos(), fw::Round((2 * d->Top + d->Height - Viewer->ClientHeight()) / 2));
}

TEST_F(SettingsTest, APageLayoutHostScrollsFormatsAndHearsOfHintsAndWholeFormats)
{
    // Records what the viewer passes on, so the test can compare whole call sequences.
    struct LayoutHost final : IQXPaginexInterface {
        fw::TBitmap Page{200, 200};
        std::vector<int> Scrolled;
        std::vector<fw::TControl*> Hinted;
        std::vector<bool> PagesUpdated;

        fw::TCanvas* GetFormatCanvas() override { return &Page.Canvas(); }
        void ScrollToDrawItem(TCustomQXData*, int drawItemNo, bool toCenter, bool) override
        {
            // The sign carries the toCenter flag, which works for any draw item but number 0.
            Scrolled.push_back(toCenter ? -drawItemNo : drawItemNo);
        }
        void HintChanged(fw::TControl* viewer) override { Hinted.push_back(viewer); }
        void UpdateAllPages(bool formatted) override { PagesUpdated.push_back(formatted); }
    } host;
    Viewer->SetBounds(0, 0, 300, 100);
    for (int i = 0; i < 40; ++i)
        Viewer->AddNL(u"line", 0, 0);
    // The handler hands out a pointer to a local, and the viewer outlives this test body, so it is
    // unset at the end.
    Viewer->OnGetPaginexInterface = [&](fw::TObject*, IQXPaginexInterface*& given) { given = &host; };
    EXPECT_EQ(Viewer->QXData()->GetFormatCanvas(), &host.Page.Canvas());

    Viewer->FormatAll();
    Viewer->ReformatAll();
    TFolianQXData& data = *Viewer->QXData();
    // Stops the test here if there is no draw item 30 to scroll to.
    ASSERT_GT(data.DrawItems.Count(), 30);
    Viewer->ScrollToDrawItem(data, 30, false, false);
    Viewer->ScrollToDrawItem(data, 30, true, false);
    EXPECT_EQ(host.Scrolled, (std::vector<int>{30, -30}));
    EXPECT_EQ(Viewer->GetVPos(), 0) << "the host scrolls its pages, not the viewer";

    // The hint set on the document goes to the viewer's Hint first and is then checked at the
    // host, which is told which viewer it concerns.
    data.SetControlHint(u"tip");
    EXPECT_EQ(Viewer->Hint, u"tip");
    EXPECT_EQ(host.Hinted, (std::vector<fw::TControl*>{Viewer}));

    Viewer->ClearAll();
    // FormatAll and ReformatAll each reported true and ClearAll reported false. The scrolling and
    // the hint in between add no entry.
    EXPECT_EQ(host.PagesUpdated, (std::vector<bool>{true, true, false}));
    Viewer->OnGetPaginexInterface = nullptr;
}

TEST_F(SettingsTest, BackgroundPictureRepaintsWhenItChanges)
{
    Viewer->SetBounds(0, 0, 100, 60);
    Render();
    fw::TBitmap red(8, 8);
    red.Clear(0xFFFF0000);
    Viewer->SetBackgroundBitmap(red);
    EXPECT_FALSE(Host.WindowOf(*Form)->TakeInvalid().IsEmpty()) << "the change repaints";
    ASSERT_TRUE(Viewer->BackgroundPicture()->Graphic());
    EXPECT_EQ(Viewer->BackgroundBitmap().Width(), 8);
    Viewer->SetBackgroundStyle(bsTiled);
    const fw::TBitmap shot = Render();
    // The point lies well outside an 8 by 8 bitmap drawn once at the top left, so red here comes
    // from a repeated tile.
    EXPECT_EQ(shot.Pixel(50, 30), 0xFFFF0000u);
}

TEST_F(SettingsTest, ThemesDrawBlackTextInTheStylesTextColour)
{
    // A copy, so renaming and recolouring it leaves the registered "memostyle" as it is.
    fw::TStyleDescription themed = *fw::FindStyle("memostyle");
    themed.Name = "greenmemo";
    for (fw::TStyleResource& r : themed.Resources)
        if (r.Name == "foreground")
            r.Color = 0xFF00A000;
    fw::RegisterStyle(themed);
    Viewer->SetStyleLookup("greenmemo");
    Viewer->SetBounds(0, 0, 200, 60);
    Viewer->AddNL(u"MMMM", 0, 0);
    Viewer->Format();
    // Checked first, because the pixel counts below mean nothing unless the viewer has picked up
    // the green of its new style.
    ASSERT_EQ(Viewer->TextColorFromFMXStyle(), 0xFF00A000u);

    // Text pixels that are clearly green rather than grey.
    auto greenPixels = [this] {
        const fw::TBitmap shot = Render();
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                const fw::TAlphaColor p = shot.Pixel(x, y);
                // Green has to exceed both red and blue by more than 60. 0xFF00A000 counts, with
                // 160 against 0 and 0; a grey such as 0xFF808080 does not, as 128 is not above
                // 188.
                count += (p >> 8 & 0xFF) > (p >> 16 & 0xFF) + 60 && (p >> 8 & 0xFF) > (p & 0xFF) + 60;
            }
        return count;
    };
    EXPECT_EQ(greenPixels(), 0) << "black text stays black without themes";
    Viewer->SetUseFMXThemes(true);
    EXPECT_GT(greenPixels(), 20);
    fw::UnregisterStyle("greenmemo");
}

// A viewer whose document is gone (a descendant's `Dispose`, after the viewer's own) has no root properties:
// its settings read their defaults, setting them and formatting do nothing.
TEST_F(SettingsTest, WithoutItsDocumentTheViewerAnswersDefaults)
{
    // The starting values of the flags, the numbers and Title differ from the answers expected
    // below, so a field that was not filled in fails its check.
    struct Seen {
        TQXUnicodeString Delimiters, NoteText;
        TQXFOptions QXFOptions;
        bool DarkMode = true, UseThemes = true, DocParametersAssigned = true;
        float ZoomPercent = 0;
        fw::TAlphaColor TextColor = 0;
        int Units = -1;
        double LeftMargin = 0;
        TQXUnicodeString Title = u"-";
    };
    class TLateViewer : public TFolian {
    public:
        explicit TLateViewer(Seen& seen) : FSeen(seen) { }

    protected:
        void Dispose() override
        {
            // The inherited Dispose runs first; what follows therefore meets a viewer that has
            // already lost its document.
            TFolian::Dispose();
            SetDelimiters(u",");
            SetDarkMode(true);
            SetUseFMXThemes(true);
            SetZoomPercent(50);
            SetIntProperty(qxipDPUnits, qxuCentimeters);
            SetFloatProperty(qxfpDPLeftMargin, 3);
            SetStrProperty(qxspDPTitle, u"title");
            SetDocProperties(fw::TStringList());
            Format();
            Reformat();
            FormatTail();
            FormatAll();
            ReformatAll();
            // The values are matched to Seen's fields by position, so a new field needs its value
            // at the same place here.
            FSeen = {Delimiters(), NoteText(), QXFOptions(), DarkMode(), UseFMXThemes(), DocParametersAssigned(),
                ZoomPercent(), TextColorFromFMXStyle(), GetIntProperty(qxipDPUnits), GetFloatProperty(qxfpDPLeftMargin),
                GetStrProperty(qxspDPTitle)};
        }

    private:
        // A reference to the caller's object, because the answers are read after the viewer is
        // gone.
        Seen& FSeen;
    };
    Seen seen;
    auto late = fw::Make<TLateViewer>(seen);
    // Supplies the expected defaults, so the test need not repeat them.
    const fw::Owned<TQXDataRootProperties> fresh = fw::Make<TQXDataRootProperties>(nullptr);
    // Destroying the viewer runs Dispose, which fills `seen`; the checks cannot come earlier.
    late.reset();
    EXPECT_EQ(seen.Delimiters, fresh->Delimiters);
    EXPECT_EQ(seen.NoteText, u"?");
    EXPECT_EQ(seen.QXFOptions, fresh->QXFOptions);
    EXPECT_FALSE(seen.DarkMode);
    EXPECT_FALSE(seen.UseThemes);
    EXPECT_FALSE(seen.DocParametersAssigned);
    EXPECT_EQ(seen.ZoomPercent, 100);
    EXPECT_EQ(seen.TextColor, 0xFF000000u);
    EXPECT_EQ(seen.Units, 0);
    // The 3 written during Dispose is dropped and the default is read.
    EXPECT_EQ(seen.LeftMargin, 1.25);
    EXPECT_EQ(seen.Title, u"");
}

// Answers reads from two maps and gives nullopt for a name that is not in them, which is how a
// test leaves a value out. Opening for writing is refused and writes are dropped.
class TFakeDesignRegistry : public IQXDesignRegistry {
public:
    bool OpenKeyReadOnly(std::u16string_view key) override
    {
        // Counted before the key is compared, so an attempt with a wrong key shows up too.
        ++Opens;
        return key == QXDesignRegistryKey;
    }
    void CloseKey() override { }
    std::optional<int> ReadInteger(std::u16string_view name) override
    {
        const auto it = Integers.find(std::u16string(name));
        return it == Integers.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<bool> ReadBool(std::u16string_view name) override
    {
        const auto it = Bools.find(std::u16string(name));
        return it == Bools.end() ? std::nullopt : std::optional<bool>(it->second);
    }
    bool OpenKey(std::u16string_view) override { return false; }
    void WriteInteger(std::u16string_view, int) override { }
    void WriteBool(std::u16string_view, bool) override { }
    std::map<std::u16string, int> Integers;
    std::map<std::u16string, bool> Bools;
    int Opens = 0;
};

TEST_F(SettingsTest, FirstNameInTheDesignerReadsTheDesignersDefaultsOnce)
{
    TFakeDesignRegistry registry;
    registry.Integers = {{u"Styles", 0}, {u"Tags", 1}};
    // "qxf03" is missing, so the options after it are not read.
    registry.Bools = {{u"qxf01", true}, {u"qxf02", true}, {u"qxf04", false}};
    QXSetDesignRegistry(&registry);
    fw::SetPlatform(fw::pfWindows);
    auto viewer = fw::Make<TFolian>();
    viewer->SetDesigning(true);
    // Naming the viewer triggers the reading, so the registry, the platform and the designing
    // state have to be set before it.
    viewer->SetName(u"Folian1");
    fw::SetPlatform(fw::pfLinux);
    QXSetDesignRegistry(nullptr);

    EXPECT_EQ(registry.Opens, 1);
    EXPECT_EQ(viewer->QXFTextStylesReadMode(), qxf_sInsertMap);
    EXPECT_EQ(viewer->QXFParaStylesReadMode(), qxf_sInsertMap);
    EXPECT_FALSE(viewer->QXFOptions().Has(qxfoSaveTextStyles));
    EXPECT_EQ(viewer->GetRTFReadProperties()->TextStyleMode(), qxrsUseClosest);
    EXPECT_FALSE(viewer->UseStyleTemplates());
    EXPECT_TRUE(viewer->Options().Has(qxoTagsArePChars));
    EXPECT_TRUE(viewer->QXFOptions().Has(qxfoSaveBack));
    EXPECT_TRUE(viewer->QXFOptions().Has(qxfoSaveLayout));
    // Still set although "qxf04" is false in the registry, since reading ended at the gap.
    EXPECT_TRUE(viewer->QXFOptions().Has(qxfoSavePicturesBody)) << "after the first missing value";

    QXSetDesignRegistry(&registry);
    fw::SetPlatform(fw::pfWindows);
    // Emptying the name makes the next one a first name again, so the count would rise to 2 if the
    // viewer did not remember its reading.
    viewer->SetName(u"");
    viewer->SetName(u"Folian2");
    fw::SetPlatform(fw::pfLinux);
    QXSetDesignRegistry(nullptr);
    EXPECT_EQ(registry.Opens, 1) << "read at most once per viewer";
    EXPECT_EQ(viewer->Name(), u"Folian2");
}

} // namespace
} // namespace folian::testing
