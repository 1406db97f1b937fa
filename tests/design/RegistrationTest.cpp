// What the two plug-ins register with a designer, and the editors that its lookups then give.

#include "support/DesignHost.h"

#include "design/folian/fmxFolianDesign.h"
#include "design/folian/fmxQXDsgnPropEditors.h"
#include "design/tabulon/fmxQXReportReg.h"
#include "report/generator/fmxQXReportStartup.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using folian::testing::TTestDesigner;

// Keeps the log's order and cuts the prefix off, so "page Folian TQXStyle" asked with "page "
// gives "Folian TQXStyle". The prefix has to carry its trailing blank, or the blank stays at the
// front of each result.
std::vector<std::string> LinesStarting(const std::vector<std::string>& log, std::string_view prefix)
{
    std::vector<std::string> lines;
    for (const auto& line : log)
        if (line.starts_with(prefix))
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

// Holds a designer with both plug-ins registered for the length of a test. Unloading sits in the
// destructor so that it also happens when a failed ASSERT returns from the test early; the
// register count and the category names are global and would otherwise carry over into the next
// test.
struct Loaded {
    TTestDesigner Designer;
    Loaded()
    {
        tabulon::QXReportStartup();
        folian::FolianDesignRegister(Designer);
        tabulon::TabulonDesignRegister(Designer);
    }
    ~Loaded()
    {
        // Unloads in the reverse of the order in which the constructor registered.
        tabulon::TabulonDesignUnload(Designer);
        folian::FolianDesignUnload(Designer);
    }
};

TEST(Registration, FivePalettePagesInPaletteOrderWithThreePicturesEach)
{
    Loaded loaded;
    const auto& log = loaded.Designer.Log;
    // One line per component, in the order of registration. A page is repeated for each of its
    // components, so these 13 lines reduce to the five distinct names compared below.
    EXPECT_EQ(LinesStarting(log, "page "),
        (std::vector<std::string>{"Folian TQXStyle", "Folian TFolian", "Folian TFolianEdit", "Folian TQXPrint",
            "Folian TQXPrintPreview", "Folian TQXReportHelper", "Folian TQXChat", "Folian TQXEditHelper",
            "Folian Spell TQXSpellChecker", "Tabulon TQXReportGenerator", "Folian Misc TQXShape",
            "Tabulon Data TQXReportBindSourceDataProvider", "Tabulon Data TQXReportDBDataProvider"}));
    std::vector<std::string> pages;
    for (const auto& page : loaded.Designer.Pages())
        pages.push_back(page.Name);
    EXPECT_EQ(pages, (std::vector<std::string>{"Folian", "Folian Spell", "Tabulon", "Folian Misc", "Tabulon Data"}));

    // 13 components with 3 pictures each make 39.
    EXPECT_EQ(LinesStarting(log, "image ").size(), 39u);
    for (const auto& page : loaded.Designer.Pages())
        for (const auto& cls : page.Components) {
            std::string name(cls.Name());
            // Picture names are the class name in capitals: TQXStyle is looked up as TQXSTYLE,
            // TQXSTYLE16 and TQXSTYLE24. toupper returns an int, hence the conversion back to
            // char.
            std::ranges::transform(name, name.begin(), [](char c) { return char(std::toupper(c)); });
            // Runs parallel to the suffixes: the name without a suffix is the 32 pixel picture.
            const int sizes[] = {32, 16, 24};
            const char* suffixes[] = {"", "16", "24"};
            for (int i = 0; i < 3; ++i) {
                const fw::TPaletteImage* image = loaded.Designer.FindPaletteImage(name + suffixes[i]);
                // ASSERT rather than EXPECT, because the next lines dereference the picture.
                ASSERT_NE(image, nullptr) << name << suffixes[i];
                EXPECT_EQ(image->Width, sizes[i]);
                EXPECT_EQ(image->Pixels.size(), std::size_t(sizes[i] * sizes[i]));
                // A tile and a mark: the corner is clear, the middle is not.
                EXPECT_EQ(image->Pixels[0], 0u);
                // Pixels are one flat array, row after row. For size 16 the index is 128 + 8 =
                // 136, which is row 8, column 8.
                EXPECT_NE(image->Pixels[std::size_t(sizes[i] * sizes[i] / 2 + sizes[i] / 2)], 0u);
            }
        }
}

TEST(Registration, EditorsAndCategoriesInTheirOrder)
{
    Loaded loaded;
    const auto& log = loaded.Designer.Log;
    EXPECT_EQ(LinesStarting(log, "component-editor "),
        (std::vector<std::string>{"TQXStyle TQXStyleComponentEditor", "TCustomFolian TFolianComponentEditor"}));
    // Each line reads type, class, property name, editor. A star stands where the binding does not
    // restrict the class or the name.
    EXPECT_EQ(LinesStarting(log, "property-editor "),
        (std::vector<std::string>{"TFontName TCustomQXFontInfo * TFontNameProperty",
            "TFontName TQXMarkerFont * TFontNameProperty", "TQXCodePage * * TQXCodePageProperty",
            "TQXStyleLength * * TQXStyleLengthProperty", "TQXDualLength * * TQXDualLengthProperty",
            "TQXDualSignedLength * * TQXDualSignedLengthProperty",
            "TQXLineSpacingValue TCustomQXParaInfo * TQXLineSpacingValueProperty",
            "TQXLength TQXDocParameters * TQXLengthProperty", "TQXLength TQXUnitsRect * TQXLengthProperty",
            "TQXLength TQXPrint * TQXLengthProperty", "TQXStyleTemplateName * * TQXStyleTemplateNameProperty",
            "string TQXStyleTemplate ValidParaPropertiesEditor TQXValidParaPropertiesEditProperty",
            "string TQXStyleTemplate ValidTextPropertiesEditor TQXValidTextPropertiesEditProperty",
            "TQXStyleTemplateCollection * * TQXStyleTemplateCollectionProperty",
            "TQXStyleTemplateId TQXStyleTemplate ParentId TQXStyleTemplateIdProperty",
            "TQXStyleTemplateId TQXStyleTemplate NextId TQXStyleTemplateIdProperty",
            "TQXStyleTemplateId TCustomQXInfo StyleTemplateId TQXStyleTemplateIdProperty",
            "TQXALanguageName * * TQXALanguageProperty"}));

    std::vector<std::string> categories = LinesStarting(log, "category ");
    // Must hold before the fixed indexes below are read.
    ASSERT_EQ(categories.size(), 32u);
    EXPECT_EQ(categories[0], "Localizable TFontInfo StyleName,Charset,FontName,Size,Unicode");
    // Entries 3 and 5 are equal: registering the same category twice is logged twice, not folded
    // into one line.
    EXPECT_EQ(categories[3], "Style Name TFontInfo StyleName");
    EXPECT_EQ(categories[5], "Style Name TFontInfo StyleName");
    EXPECT_EQ(categories.back(),
        "Drag and Drop TCustomFolianEdit AcceptDragDropFormats,OnDropFiles,OnOleDragEnter,OnOleDragLeave,"
        "OnOleDragOver,OnOleDrop");
    // A property may belong to several categories; the lookup gives them all, and their order is
    // part of the expectation.
    EXPECT_EQ(loaded.Designer.PropertyCategories(folian::TFolian::StaticClass(), "OnURLNeeded"),
        (std::vector<std::string>{"Hypertext", "Legacy", "Import/Export"}));
    EXPECT_EQ(loaded.Designer.PropertyCategories(folian::TFolian::StaticClass(), "UseXPThemes"),
        (std::vector<std::string>{"Visual"}));
    EXPECT_EQ(loaded.Designer.PropertyCategories(folian::TQXStyle::StaticClass(), "Checkpointcolor"),
        (std::vector<std::string>{"Checkpoints"}));
}

TEST(Registration, RegisteringIsCountedAndOnceAndUnloadingUndoesIt)
{
    TTestDesigner designer;
    // The count belongs to the process and not to this designer, so the test compares with the
    // value found here instead of with 1.
    int before = folian::FolianDesignRegisterCount();
    EXPECT_TRUE(folian::FolianDesignRegister(designer));
    // The same designer a second time is refused, and the refused call must not raise the count.
    EXPECT_FALSE(folian::FolianDesignRegister(designer));
    EXPECT_EQ(folian::FolianDesignRegisterCount(), before + 1);
    EXPECT_EQ(folian::sInputCategoryName, "Input");
    std::size_t lines = designer.Log.size();

    folian::FolianDesignUnload(designer);
    EXPECT_TRUE(designer.Pages().empty());
    EXPECT_TRUE(designer.PropertyEditors().empty());
    EXPECT_TRUE(designer.Categories().empty());
    // The category names are filled by registering and emptied by the unload, so they are usable
    // only in between.
    EXPECT_TRUE(folian::sInputCategoryName.empty());

    EXPECT_TRUE(folian::FolianDesignRegister(designer));
    // The log survives unloading and unloading adds nothing to it. A second registration that
    // repeats the first in full therefore gives exactly twice the lines.
    EXPECT_EQ(designer.Log.size(), 2 * lines);
    folian::FolianDesignUnload(designer);
}

TEST(Registration, StartUpsAreCounted)
{
    // Two start-ups need two shutdowns: after the first shutdown one start-up is still open and
    // the names stay, after the second they are emptied.
    folian::QXDsgnPropEditorsStartup();
    folian::QXDsgnPropEditorsStartup();
    folian::QXDsgnPropEditorsShutdown();
    EXPECT_EQ(folian::sDragNDropCategoryName, "Drag and Drop");
    folian::QXDsgnPropEditorsShutdown();
    EXPECT_TRUE(folian::sDragNDropCategoryName.empty());
    folian::QXDsgnPropEditorsShutdown(); // unbalanced: nothing happens
    EXPECT_TRUE(folian::sLocalizableCategoryName.empty());
}

/// A template class of an application's own.
class TMyTemplate : public folian::TQXStyleTemplate {
    FW_CLASS(TMyTemplate, folian::TQXStyleTemplate)

public:
    using TQXStyleTemplate::TQXStyleTemplate;
};

/// A class with lengths that no binding names.
class TGauge : public fw::TPersistent {
    FW_CLASS(TGauge, fw::TPersistent)

public:
    static void Publish(fw::Properties<TGauge>& table)
    {
        // Gives the property a type name that has bindings, while the class itself is in none of
        // them. What is tested is thus the class part of the binding, not the type part.
        table.Add("Reach", &TGauge::Reach).Type("TQXLength");
        table.Add("Spacing", &TGauge::Spacing).Type("TQXLineSpacingValue");
        table.Add("OtherId", &TGauge::OtherId).Type("TQXStyleTemplateId");
    }
    double Reach = 0;
    std::int32_t Spacing = 0;
    std::int32_t OtherId = 0;
};

// A binding needs its type, class and property name to fit together; where one of them does not,
// the standard editor for the value's kind is used.
TEST(Registration, BindingsHoldForTheirClassesAndNamesOnly)
{
    Loaded loaded;
    auto editorOf = [&](const fw::TClassInfo* cls, std::string_view prop) {
        // The result of FindProperty is dereferenced unchecked, so each name in the table below
        // must exist in its class or in an ancestor.
        fw::ClassRef<fw::TPropertyEditor> found = loaded.Designer.FindPropertyEditor(cls, *fw::FindProperty(cls, prop));
        // The designer answers with an empty reference when no binding fits; the fallback then
        // chooses by the property alone, for example TFloatProperty for the double Reach.
        return found ? found.Name() : fw::StandardPropertyEditor(*fw::FindProperty(cls, prop)).Name();
    };
    struct Case {
        const fw::TClassInfo* Class;
        std::string_view Prop;
        std::string_view Editor;
    };
    // TMyTemplate finds its editor through the binding of its base class, and
    // TFontInfo.StyleTemplateId through the one made for TCustomQXInfo. ParaStyleTemplateId is
    // named by no binding and gets the integer editor, as does OtherId, whose class is not bound.
    const Case cases[] = {
        {folian::TQXStyleTemplate::StaticClass(), "ParentId", "TQXStyleTemplateIdProperty"},
        {TMyTemplate::StaticClass(), "NextId", "TQXStyleTemplateIdProperty"},
        {folian::TFontInfo::StaticClass(), "StyleTemplateId", "TQXStyleTemplateIdProperty"},
        {folian::TFontInfo::StaticClass(), "ParaStyleTemplateId", "TIntegerProperty"},
        {TGauge::StaticClass(), "OtherId", "TIntegerProperty"},
        {TGauge::StaticClass(), "Reach", "TFloatProperty"},
        {TGauge::StaticClass(), "Spacing", "TIntegerProperty"},
        {folian::TFontInfo::StaticClass(), "FontName", "TFontNameProperty"},
        {folian::TQXStyleTemplate::StaticClass(), "Name", "TQXStyleTemplateNameProperty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editorOf(c.Class, c.Prop), c.Editor) << c.Class->Name << "." << c.Prop;
}

} // namespace
