// The designer interface: which editor a registry picks, modules, component editors over a component
// that goes away, and the standard editors over published properties, variants and lists of lines among
// them.

#include "support/DesignHost.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using folian::testing::TTestDesigner;

// These names are also the texts that the enumeration's editor lists and accepts, as the test of
// the standard editors shows with psSquare.
FW_ENUM(TPadShape, std::uint8_t, psRound, psSquare)

class TPad : public fw::TComponent {
    FW_CLASS(TPad, fw::TComponent)

public:
    using TComponent::TComponent;
    // Width and Depth are plain 32-bit integers published under the type name TLen, so editors
    // registered for TLen reach them and not Count. The order of the entries matters as well:
    // property editors are made in this order, after the inherited Name and Tag.
    static void Publish(fw::Properties<TPad>& table)
    {
        table.Add("Width", &TPad::Width).Type("TLen").Default(0);
        table.Add("Depth", &TPad::Depth).Type("TLen").Default(0);
        table.Add("Count", &TPad::Count).Default(0);
        table.Add("Ratio", &TPad::Ratio).Default(1.0);
        table.Add("Shape", &TPad::Shape).Default(psRound);
        table.Add("Caption", &TPad::Caption);
    }
    // The initial values agree with the defaults given in Publish. A change to one needs the same
    // change to the other, or a new component would differ from its published defaults.
    std::int32_t Width = 0;
    std::int32_t Depth = 0;
    std::int32_t Count = 0;
    double Ratio = 1;
    TPadShape Shape = psRound;
    fw::UnicodeString Caption;
};

// Publishes nothing of its own and so has exactly TPad's properties. It serves to show how
// registrations for a base class and for a nearer class compete.
class TBigPad : public TPad {
    FW_CLASS(TBigPad, TPad)

public:
    using TPad::TPad;
};

// This editor and the three derived from it add no behaviour. They differ in class name alone,
// which is how the tests tell which registration was picked.
class TLenEditor : public fw::TIntegerProperty {
    FW_CLASS(TLenEditor, fw::TIntegerProperty)

public:
    using TIntegerProperty::TIntegerProperty;
};
class TPadLenEditor : public TLenEditor {
    FW_CLASS(TPadLenEditor, TLenEditor)

public:
    using TLenEditor::TLenEditor;
};
class TBigPadLenEditor : public TLenEditor {
    FW_CLASS(TBigPadLenEditor, TLenEditor)

public:
    using TLenEditor::TLenEditor;
};
class TDepthEditor : public TLenEditor {
    FW_CLASS(TDepthEditor, TLenEditor)

public:
    using TLenEditor::TLenEditor;
};

class TPadEditor : public fw::TDefaultEditor {
    FW_CLASS(TPadEditor, fw::TDefaultEditor)

public:
    using TDefaultEditor::TDefaultEditor;
    int GetVerbCount() const override { return 1; }
    fw::UnicodeString GetVerb(int index) const override { return index == 0 ? u"Grow" : u""; }
    void ExecuteVerb(int index) override
    {
        // Component() is null once the component has been deleted, and the cast keeps it null, so
        // the verb then does nothing. An index other than 0 is ignored too, and Modified is
        // reported only after a real change.
        if (auto* pad = static_cast<TPad*>(Component()); pad && index == 0) {
            pad->Width *= 2;
            Designer().Modified();
        }
    }
};

// The property has to exist, because the result of FindProperty is dereferenced unchecked. An
// empty name means that no editor is registered for it.
std::string_view EditorName(const TTestDesigner& designer, const fw::TClassInfo* cls, std::string_view prop)
{
    return designer.FindPropertyEditor(cls, *fw::FindProperty(cls, prop)).Name();
}

TEST(Designer, TheMostSpecificPropertyEditorWins)
{
    TTestDesigner designer;
    designer.BeginModule("Pads");
    designer.RegisterPropertyEditor("TLen", nullptr, "", fw::ClassOf<TLenEditor>());
    designer.RegisterPropertyEditor("TLen", fw::ClassOf<TPad>(), "", fw::ClassOf<TPadLenEditor>());
    designer.RegisterPropertyEditor("TLen", fw::ClassOf<TBigPad>(), "", fw::ClassOf<TBigPadLenEditor>());
    // For Depth of a TBigPad this competes with the editor registered for that very class. The
    // name decides before the class does, so this one wins although it names no class.
    designer.RegisterPropertyEditor("TLen", nullptr, "depth", fw::ClassOf<TDepthEditor>());
    // Must match nothing here: Width has the right name but the type TLen, and Count has the type
    // but another name. If the type were ignored, the name would let this entry beat the ones for
    // the classes.
    designer.RegisterPropertyEditor("Integer", fw::ClassOf<fw::TComponent>(), "Width", fw::ClassOf<TLenEditor>());

    struct Case {
        const fw::TClassInfo* Class;
        std::string_view Prop;
        std::string_view Editor;
    };
    const Case cases[] = {
        {TPad::StaticClass(), "Width", "TPadLenEditor"}, // the class beats every class
        {TBigPad::StaticClass(), "Width", "TBigPadLenEditor"}, // the nearer class wins
        {TBigPad::StaticClass(), "Depth", "TDepthEditor"}, // a name beats a class, case ignored
        {TPad::StaticClass(), "Count", ""}, // another type: none registered
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorName(designer, c.Class, c.Prop), c.Editor) << c.Class->Name << "." << c.Prop;

    // Without a registration the standard editor of the kind serves.
    auto* pad = designer.Add<TPad>(u"Pad1");
    EXPECT_EQ(designer.Editor(*pad, "Count")->ClassName(), "TIntegerProperty");
    EXPECT_EQ(designer.Editor(*pad, "Ratio")->ClassName(), "TFloatProperty");
    EXPECT_EQ(designer.Editor(*pad, "Shape")->ClassName(), "TEnumProperty");
    EXPECT_EQ(designer.Editor(*pad, "Caption")->ClassName(), "TStringProperty");
    // An unknown property gives a null editor, not an exception.
    EXPECT_EQ(designer.Editor(*pad, "Missing"), nullptr);

    // Unloading takes back everything registered since BeginModule, so Width is left without a
    // registered editor.
    designer.UnloadModule("Pads");
    EXPECT_FALSE(designer.IsModuleLoaded("Pads"));
    EXPECT_TRUE(designer.PropertyEditors().empty());
    EXPECT_EQ(EditorName(designer, TPad::StaticClass(), "Width"), "");
}

TEST(Designer, PagesCategoriesAndImagesAreKeptByModule)
{
    TTestDesigner designer;
    designer.BeginModule("A");
    const fw::ClassRef<fw::TComponent> pads[] = {fw::ClassOf<TPad>(), fw::ClassOf<TBigPad>()};
    designer.RegisterComponents("Pads", pads);
    const std::string_view names[] = {"Width", "Depth"};
    designer.RegisterPropertiesInCategory("Layout", fw::ClassOf<TPad>(), names);
    designer.RegisterPropertiesInCategory("Size", fw::ClassOf<TPad>(), std::span(names).first(1));
    // Puts Width into Layout a second time. The check below expects the category once, and it asks
    // for the derived class and in lower case, so inheritance and case are covered as well.
    designer.RegisterPropertiesInCategory("Layout", fw::ClassOf<TPad>(), std::span(names).first(1));
    const std::uint32_t pixel[] = {0xFF112233};
    designer.RegisterPaletteImage("TPAD", {1, 1, pixel});
    // From here on registrations belong to B. Its component joins the page that A opened, which
    // gives one page with 2 + 1 components.
    designer.BeginModule("B");
    const fw::ClassRef<fw::TComponent> more[] = {fw::ClassOf<fw::TComponent>()};
    designer.RegisterComponents("Pads", more);

    ASSERT_EQ(designer.Pages().size(), 1u);
    EXPECT_EQ(designer.Pages()[0].Components.size(), 3u);
    EXPECT_EQ(
        designer.PropertyCategories(TBigPad::StaticClass(), "width"), (std::vector<std::string>{"Layout", "Size"}));
    EXPECT_EQ(designer.FindPaletteImage("tpad")->Pixels[0], 0xFF112233);

    // A page shared by two modules survives the unloading of one. A's two components leave and B's
    // moves to the front, while A's categories and image are gone.
    designer.UnloadModule("A");
    ASSERT_EQ(designer.Pages().size(), 1u);
    EXPECT_EQ(designer.Pages()[0].Components[0].Name(), "TComponent");
    EXPECT_TRUE(designer.PropertyCategories(TPad::StaticClass(), "Width").empty());
    EXPECT_EQ(designer.FindPaletteImage("TPAD"), nullptr);
}

TEST(Designer, PaletteStoreDecodesIndexedPictures)
{
    // Each character of the text picks a colour by its index: 0, 1 and 3 give the first, second
    // and fourth entry. The x is no index and yields 0, the same as the first colour here.
    const fw::TIndexedPaletteImage images[] = {{"X", 2, 2, {0, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}, "01x3"}};
    fw::TPaletteImageStore store(images);
    TTestDesigner designer;
    store.RegisterAll(designer);
    const fw::TPaletteImage* image = designer.FindPaletteImage("X");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::vector<std::uint32_t>(image->Pixels.begin(), image->Pixels.end()),
        (std::vector<std::uint32_t>{0, 0xFF0000FF, 0, 0xFFFF0000}));
}

TEST(Designer, ComponentEditorsFollowTheClassAndOutliveTheirComponent)
{
    TTestDesigner designer;
    designer.RegisterComponentEditor(fw::ClassOf<TPad>(), fw::ClassOf<TPadEditor>());
    auto* big = designer.Add<TBigPad>(u"Big1");
    big->Width = 3;
    // The editor was registered for TPad alone, so a TBigPad gets it through its base class.
    // TComponent has no registration and falls back to TDefaultEditor.
    EXPECT_EQ(designer.Verbs(*big), std::vector<fw::UnicodeString>{u"Grow"});
    designer.ExecuteVerb(*big, 0);
    EXPECT_EQ(big->Width, 6);
    EXPECT_EQ(designer.ModifiedCount, 1);
    EXPECT_TRUE(big->ComponentState().Has(fw::csDesigning));
    EXPECT_EQ(designer.FindComponentEditor(fw::TComponent::StaticClass()).Name(), "TDefaultEditor");

    // Both editors are made before the deletion and must survive it. From Delete on, big points to
    // a destroyed object and may only be reached through the editors, which now answer with null.
    auto editor = designer.MakeComponentEditor(*big, designer);
    auto property = designer.Editor(*big, "Width");
    designer.Delete(*big);
    EXPECT_EQ(editor->Component(), nullptr);
    editor->ExecuteVerb(0);
    editor->Edit();
    EXPECT_EQ(property->GetComponent(0), nullptr);
    EXPECT_EQ(property->GetValue(), u"");
    // A value can be reported as empty, but there is no property description left to return by
    // reference, so this call throws.
    EXPECT_THROW(property->PropInfo(), fw::EPropertyError);
}

TEST(Designer, StandardEditorsSetEverySelectedComponent)
{
    TTestDesigner designer;
    auto* a = designer.Add<TPad>(u"A");
    auto* b = designer.Add<TBigPad>(u"B");
    a->Count = 4;
    fw::TPersistent* both[] = {a, b};

    auto count = designer.Editor(both, "Count");
    ASSERT_NE(count, nullptr);
    // The counts are 4 and 0. With unequal values the visual text is empty, so that the first
    // component's value does not pass for everyone's.
    EXPECT_FALSE(count->AllEqual());
    EXPECT_EQ(count->GetVisualValue(), u"");
    // Blanks around the number are ignored. Both components change, yet the designer is told only
    // once for the whole edit.
    count->SetValue(u" 12 ");
    EXPECT_EQ(a->Count, 12);
    EXPECT_EQ(b->Count, 12);
    EXPECT_EQ(designer.ModifiedCount, 1);
    EXPECT_TRUE(count->AllEqual());
    EXPECT_EQ(count->GetVisualValue(), u"12");
    try {
        count->SetValue(u"abc");
        // Reached only if SetValue accepts the text. The try block is there to check the wording
        // of the message, which EXPECT_THROW cannot do.
        FAIL();
    } catch (const fw::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    EXPECT_THROW(designer.Editor(both, "Ratio")->SetValue(u"x"), fw::EConvertError);
    designer.Editor(both, "Shape")->SetValue(u"psSquare");
    EXPECT_EQ(b->Shape, psSquare);
    EXPECT_EQ(designer.Editor(both, "Shape")->GetValues(), (std::vector<fw::UnicodeString>{u"psRound", u"psSquare"}));

    // Properties that every selected component publishes, in the first one's order.
    std::vector<std::string> names;
    for (const auto& editor : designer.MakePropertyEditors(designer, both))
        names.push_back(fw::UnicodeToUtf8(editor->GetName()));
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Width", "Depth", "Count", "Ratio", "Shape", "Caption"}));
}

/// A component with a variant and a list of lines.
class TNotePad : public fw::TComponent {
    FW_CLASS(TNotePad, fw::TComponent)

public:
    using TComponent::TComponent;
    static void Publish(fw::Properties<TNotePad>& table)
    {
        table.Add("Value", &TNotePad::Value);
        table.Add("Lines", &TNotePad::Lines, &TNotePad::SetLines);
    }
    fw::Variant Value;
    fw::TStringList* Lines() const { return FLines.get(); }
    // Copies the lines into the component's own list instead of taking over the one passed in, so
    // pointers obtained from Lines() stay valid. The argument is dereferenced and must not be
    // null.
    void SetLines(const fw::TStringList* value) { FLines->Assign(*value); }

private:
    fw::Owned<fw::TStringList> FLines = fw::Make<fw::TStringList>();
};

TEST(Designer, VariantsShowTheirValueAndSetTheirKindAsAPart)
{
    TTestDesigner designer;
    auto* a = designer.Add<TNotePad>(u"A");
    auto* b = designer.Add<TNotePad>(u"B");
    a->Value = 2.5;
    b->Value = fw::UnicodeString(u"x");
    fw::TPersistent* both[] = {a, b};

    auto value = designer.Editor(both, "Value");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->InheritsFrom(fw::TVariantProperty::StaticClass()));
    EXPECT_FALSE(value->AllEqual());
    EXPECT_TRUE(value->GetAttributes().Has(fw::paSubProperties));
    value->SetValue(u"3.75"); // each in its own kind
    EXPECT_EQ(a->Value, fw::Variant(3.75));
    EXPECT_EQ(b->Value, fw::Variant(u"3.75"));

    auto parts = value->GetProperties();
    ASSERT_EQ(parts.size(), 1u);
    // A reference into parts, which owns the editor, so parts has to live as long as type is used.
    fw::TPropertyEditor& type = *parts[0];
    EXPECT_EQ(type.GetName(), u"Type");
    EXPECT_FALSE(type.AllEqual());
    // The kinds differ, and GetValue then reports that of the first selected component.
    EXPECT_EQ(type.GetValue(), u"Double");
    const auto kinds = type.GetValues();
    EXPECT_EQ(kinds.front(), u"Unassigned");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), u"Currency"), kinds.end());
    // The change of kind converts the present values: the number 3.75 and the text 3.75 both
    // become 4, rounded and not cut off. From then on the two components agree.
    type.SetValue(u"int32");
    EXPECT_EQ(a->Value, fw::Variant(std::int32_t(4)));
    EXPECT_EQ(b->Value, fw::Variant(std::int32_t(4)));
    EXPECT_TRUE(type.AllEqual());
    EXPECT_EQ(value->GetVisualValue(), u"4");
    type.SetValue(u"Null");
    EXPECT_TRUE(a->Value.IsNull());
    EXPECT_EQ(value->GetValue(), u"Null");
    type.SetValue(u"Text"); // from Null: the empty text
    EXPECT_EQ(b->Value, fw::Variant(u""));
    EXPECT_THROW(type.SetValue(u"Money"), fw::EConvertError);
    b->Value = fw::UnicodeString(u"abc");
    // The text abc cannot be read as a number, so the conversion is refused with an exception.
    // Unassigned needs no conversion and still works afterwards.
    EXPECT_THROW(type.SetValue(u"Double"), fw::EConvertError);
    type.SetValue(u"Unassigned");
    EXPECT_TRUE(a->Value.IsUnassigned());
}

TEST(Designer, StringListsAreEditedInTheDesignersLinesEditor)
{
    TTestDesigner designer;
    auto* a = designer.Add<TNotePad>(u"A");
    auto* b = designer.Add<TNotePad>(u"B");
    a->Lines()->Add(u"one");
    fw::TPersistent* both[] = {a, b};

    auto lines = designer.Editor(both, "Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->InheritsFrom(fw::TStringListProperty::StaticClass()));
    EXPECT_TRUE(lines->GetAttributes().Has(fw::paDialog));
    EXPECT_EQ(lines->GetValue(), u"(TStringList)");
    EXPECT_FALSE(lines->AllEqual());

    // No StringsEditor has been set yet, which the test designer treats as a cancelled dialog: the
    // second list stays empty and no change is reported.
    lines->Edit(); // the user cancels
    EXPECT_EQ(b->Lines()->Count(), 0);
    EXPECT_EQ(designer.ModifiedCount, 0);

    // Returning true accepts the edit. The result then replaces the lines of every selected
    // component, so the second list, empty before, ends up with both lines.
    designer.StringsEditor = [](fw::TStrings& edited) {
        EXPECT_EQ(edited.CommaText(), u"one") << "the editor starts from the first component's lines";
        edited.Add(u"two");
        return true;
    };
    lines->Edit();
    EXPECT_EQ(a->Lines()->CommaText(), u"one,two");
    EXPECT_EQ(b->Lines()->CommaText(), u"one,two");
    EXPECT_EQ(designer.ModifiedCount, 1);
    EXPECT_TRUE(lines->AllEqual());
    // Two captions for two calls of Edit: the cancelled one was recorded too.
    EXPECT_EQ(designer.StringsEditorCaptions, (std::vector<fw::UnicodeString>{u"Lines", u"Lines"}));
}

TEST(Designer, CheckedCastRaisesInvalidCast)
{
    TTestDesigner designer;
    auto* pad = designer.Add<TPad>(u"P");
    EXPECT_EQ(&fw::CheckedCast<fw::TComponent>(pad), pad);
    // The object is a TPad and not the derived class, so the cast is refused. CheckedCast returns
    // a reference, which cannot stand for null, so a null pointer throws as well.
    EXPECT_THROW(fw::CheckedCast<TBigPad>(pad), fw::EInvalidCast);
    EXPECT_THROW(fw::CheckedCast<TPad>(nullptr), fw::EInvalidCast);
}

} // namespace
