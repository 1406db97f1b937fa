// Families that fontconfig knows keep faces of their own; those it does not know share one face, which
// must give every character the font that Pango gives it for the name itself.

#include "framework/drawing/fwTextEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace fw;

namespace {

using namespace std::literals;

struct TFamilyCase {
    // A view with its own length, because one name contains a zero character that would end a
    // plain literal early.
    std::u16string_view Family;
    bool Unknown;
};

// Expectations depend on the machine: the Liberation and DejaVu fonts must be installed. Near
// misses such as "Liberation Sans Extra" and "DejaVuX" check that a known beginning is not enough.
const TFamilyCase familyCases[] = {
    {u"Liberation Sans", false},
    {u"liberation  SANS", false}, // fontconfig compares families without blanks and case
    {u"LiberationSerif", false},
    {u"DejaVu Sans Mono", false},
    {u"Arial", false}, // not installed, but the configuration names its stand-in
    {u"Times New Roman", false},
    {u"Courier New", false},
    {u"serif", false},
    {u"monospace", false},
    {u"Qwerty,Liberation Serif", false}, // a list, whose second family is installed
    {u"", false},
    {u"Nowhere Sans 17", true},
    {u"Liberation Sans Extra", true},
    {u"DejaVuX", true},
    {u"\u00DCberall Grotesk", true},
    {u"Nowhere\u0000Sans"sv, true},
};

/// What Pango makes of a font for a character: family, style, weight and size of the font it chooses.
std::string Chosen(PangoFontset* fontset, gunichar c)
{
    // The call returns a reference that must be released below, or null when no font is found.
    // "none" then still lets two fontsets agree.
    PangoFont* font = pango_fontset_get_font(fontset, c);
    if (!font)
        return "none";
    PangoFontDescription* description = pango_font_describe_with_absolute_size(font);
    char* text = pango_font_description_to_string(description);
    // Copies the text before g_free releases it.
    std::string r = text;
    g_free(text);
    pango_font_description_free(description);
    g_object_unref(font);
    return r;
}

/// The fontset Pango gives a description that names the family as it is asked for.
PangoFontset* AskedFontset(const TFont& font)
{
    drawing::TEngine& engine = drawing::TEngine::Get();
    // Copying the face's description keeps size, weight and style the same, so the family is the
    // one thing that differs. The returned fontset belongs to the caller, who must unref it.
    PangoFontDescription* description = pango_font_description_copy(font.Face().Description);
    pango_font_description_set_family(description, drawing::ToUtf8(font.Family(), nullptr).c_str());
    PangoFontset* fontset
        = pango_font_map_load_fontset(engine.FontMap(), engine.Context(false), description, engine.Language());
    pango_font_description_free(description);
    return fontset;
}

} // namespace

TEST(FontFamilies, UnknownFamiliesShareOneFaceThatFindsWhatTheirNamesFind)
{
    // Latin, Cyrillic, Greek, Hebrew, Arabic, Devanagari, CJK, an emoji and a private-use character.
    const gunichar samples[] = {'a', 'W', 0x0416, 0x03B1, 0x05D0, 0x0627, 0x0915, 0x65E5, 0x1F600, 0xE000};
    // This name is not in the table, so a match shows that two different unknown names share a
    // face.
    const TFont unknown(u"Nowhere At All", 12);
    for (const TFamilyCase& c : familyCases) {
        for (const TFontStyles style : {TFontStyles{}, TFontStyles{fsBold, fsItalic}}) {
            const TFont font(c.Family, 12, style);
            SCOPED_TRACE(drawing::ToUtf8(c.Family, nullptr) + (style.Has(fsBold) ? " bold italic" : ""));
            TFont plainUnknown = unknown;
            // The style must match as well, because bold and regular have separate faces and the
            // comparison would fail for that reason alone.
            plainUnknown.SetStyle(style);
            // Compares addresses: the same face object for unknown families and a different one
            // for known families.
            EXPECT_EQ(&font.Face() == &plainUnknown.Face(), c.Unknown);
            PangoFontset* asked = AskedFontset(font);
            for (const gunichar ch : samples)
                EXPECT_EQ(Chosen(font.Face().Fontset, ch), Chosen(asked, ch)) << "U+" << std::hex << ch;
            g_object_unref(asked);
        }
    }
}

TEST(FontFamilies, SameFamilyInAnotherCaseSharesItsFace)
{
    // Both temporaries live until the end of the full expression, so their addresses can be
    // compared. Letter case and underlining do not select another face, but size and weight do.
    EXPECT_EQ(&TFont(u"Liberation Serif", 11).Face(), &TFont(u"LIBERATION serif", 11).Face());
    EXPECT_NE(&TFont(u"Liberation Serif", 11).Face(), &TFont(u"Liberation Serif", 11.5f).Face());
    EXPECT_NE(&TFont(u"Liberation Serif", 11).Face(), &TFont(u"Liberation Serif", 11, {fsBold}).Face());
    EXPECT_EQ(&TFont(u"Liberation Serif", 11).Face(), &TFont(u"Liberation Serif", 11, {fsUnderline}).Face());
}

TEST(FontFamilies, ACopyKeepsItsFamilyWhenTheOriginalChangesItsOwn)
{
    TFont original(u"Liberation Serif", 11);
    const TFont copy = original;
    EXPECT_EQ(copy, original);
    // The copy may share its family name with the original, so the change must give the original a
    // name of its own and leave the copy alone.
    original.SetFamily(u"Liberation Mono");
    EXPECT_EQ(copy.Family(), u"Liberation Serif");
    EXPECT_EQ(original.Family(), u"Liberation Mono");
    EXPECT_NE(copy, original);
    EXPECT_NE(&copy.Face(), &original.Face());
    original.SetFamily(u"Liberation Serif");
    EXPECT_EQ(copy, original) << "fonts of equal family names are equal, shared or not";
    EXPECT_EQ(TFont().Family(), u"Liberation Sans");
}

TEST(FontFamilies, FacesHeldOrAskedForLastStayAndOtherIdleOnesGo)
{
    drawing::TEngine& engine = drawing::TEngine::Get();
    std::vector<TFont> held;
    for (int i = 0; i < 20; ++i) {
        // The sizes 5 to 9.75 overlap none of the later ranges. Quarter steps are exact in a
        // float, so asking again with Size() gives the same key.
        held.emplace_back(u"Liberation Sans", 5 + float(i) / 4);
        // Asking for the face makes the font hold it, which must keep it through the hundreds of
        // requests below.
        held.back().Face();
    }
    const TFont regular(u"Liberation Sans", 99);
    // A weak pointer watches the face without keeping it alive; the fonts passed in below are
    // temporaries and hold nothing either.
    const std::weak_ptr<drawing::TFontFace> regularFace = engine.Face(regular);
    std::vector<std::weak_ptr<drawing::TFontFace>> early;
    for (int i = 0; i < 50; ++i)
        early.push_back(engine.Face(TFont(u"Liberation Sans", 30 + float(i) / 4)));
    std::vector<std::weak_ptr<drawing::TFontFace>> late;
    // Requests 560 further faces and watches the last 60. This sets loose bounds on the cache: it
    // must keep at least those and must have dropped the 50 early ones.
    for (int i = 0; i < 560; ++i) {
        std::weak_ptr<drawing::TFontFace> face = engine.Face(TFont(u"Liberation Sans", 100 + float(i) / 4));
        if (i >= 500)
            late.push_back(std::move(face));
        // Asked for twelve times, at 0, 50 and so on to 550, so its place among the recent faces
        // is renewed. Had it been dropped, the engine would return a new face that differs from
        // the old one.
        if (i % 50 == 0) {
            EXPECT_EQ(engine.Face(regular), regularFace.lock()) << "asked for now and then, it stays";
        }
    }
    for (const TFont& font : held)
        EXPECT_EQ(&TFont(u"Liberation Sans", font.Size()).Face(), &font.Face()) << "found again by its key";
    EXPECT_TRUE(std::all_of(early.begin(), early.end(), [](const auto& face) { return face.expired(); }))
        << "neither held nor asked for since hundreds of others, they go";
    EXPECT_TRUE(std::none_of(late.begin(), late.end(), [](const auto& face) { return face.expired(); }))
        << "idle, but among those asked for last, they stay";
}
