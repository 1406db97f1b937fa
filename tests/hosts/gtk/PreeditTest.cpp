/*
 * Checks how MarkedTextOf turns an input method's preedit string, with its Pango attributes and
 * cursor, into marked text. Pango counts in UTF-8 bytes and the preedit cursor in characters,
 * while the result counts in UTF-16 units.
 */
#include "hosts/gtk/fwGtkPreedit.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

namespace fw::gtk {
namespace {

// Sets the byte range, end exclusive, on a new attribute and hands it back, so that it can go
// straight into pango_attr_list_insert, which takes ownership.
PangoAttribute* Over(PangoAttribute* attribute, guint start, guint end)
{
    attribute->start_index = start;
    attribute->end_index = end;
    return attribute;
}

TEST(GtkPreedit, AttributesForEachUtf16Unit)
{
    // "かなX😀" in bytes: か 0-3, な 3-6, X 6-7, 😀 7-11.
    const char* text = "かなX😀";
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, Over(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, 11));
    pango_attr_list_insert(list, Over(pango_attr_background_new(0, 0, 0), 3, 6));
    pango_attr_list_insert(list, Over(pango_attr_underline_new(PANGO_UNDERLINE_ERROR), 6, 7));
    pango_attr_list_insert(list, Over(pango_attr_underline_new(PANGO_UNDERLINE_DOUBLE), 7, 11));

    MarkedText marked = MarkedTextOf(text, list, 4);
    EXPECT_EQ(marked.Text, u"かなX😀");
    // The background over な wins over the underline beneath it, and the error underline over X
    // replaces the single one. 😀 takes two units, so its mtaConverted appears twice.
    EXPECT_EQ(marked.Attributes,
        (std::vector<TMarkedTextAttribute>{mtaInput, mtaTargetConverted, mtaInputError, mtaConverted, mtaConverted}));
    EXPECT_EQ(marked.Cursor, 5); // after the astral character: two units
    EXPECT_EQ(MarkedTextOf(text, list, 1).Cursor, 1);
    pango_attr_list_unref(list);

    // The clause being converted that is not converted yet: a background without an underline.
    PangoAttrList* plain = pango_attr_list_new();
    pango_attr_list_insert(plain, Over(pango_attr_background_new(0, 0, 0), 0, 3));
    pango_attr_list_insert(plain, Over(pango_attr_underline_new(PANGO_UNDERLINE_NONE), 0, 3));
    EXPECT_EQ(MarkedTextOf("ab", plain, 0).Attributes,
        (std::vector<TMarkedTextAttribute>{mtaTargetNotConverted, mtaTargetNotConverted}));
    pango_attr_list_unref(plain);

    // Two bytes but one unit, hence one attribute; without a list it falls back to mtaInput.
    EXPECT_EQ(MarkedTextOf("ü", nullptr, 1).Attributes, std::vector<TMarkedTextAttribute>{mtaInput});
    EXPECT_TRUE(MarkedTextOf(nullptr, nullptr, 0).Text.empty());
}

} // namespace
} // namespace fw::gtk
