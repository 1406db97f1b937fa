/*
 * Turns an input method's preedit string, UTF-8 with Pango attributes, into UTF-16 marked text
 * with one attribute per unit and a cursor in units. It walks characters and attribute ranges side
 * by side in one forward pass.
 */
#include "hosts/gtk/fwGtkPreedit.h"

#include <pango/pango.h>

namespace fw::gtk {

namespace {

TMarkedTextAttribute AttributeOf(PangoAttrIterator* iterator)
{
    auto* underline = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(iterator, PANGO_ATTR_UNDERLINE));
    bool highlighted = pango_attr_iterator_get(iterator, PANGO_ATTR_BACKGROUND) != nullptr;
    // An error underline wins over a background. With a background, only an explicit underline of
    // "none" means not converted; a missing one counts as converted.
    if (underline && underline->value == PANGO_UNDERLINE_ERROR)
        return mtaInputError;
    if (highlighted)
        return underline && underline->value == PANGO_UNDERLINE_NONE ? mtaTargetNotConverted : mtaTargetConverted;
    if (underline && underline->value == PANGO_UNDERLINE_DOUBLE)
        return mtaConverted;
    return mtaInput;
}

} // namespace

MarkedText MarkedTextOf(const char* utf8, PangoAttrList* attributes, int cursorCharacters)
{
    MarkedText marked;
    if (!utf8)
        return marked;
    PangoAttrIterator* iterator = attributes ? pango_attr_list_get_iterator(attributes) : nullptr;
    int characters = 0;
    for (const char* p = utf8; *p; p = g_utf8_next_char(p), ++characters) {
        auto offset = static_cast<gint>(p - utf8);
        TMarkedTextAttribute attribute = mtaInput;
        if (iterator) {
            gint start = 0;
            gint end = 0;
            pango_attr_iterator_range(iterator, &start, &end);
            // Ranges are in bytes, like the offset, and the iterator only moves forward.
            while (offset >= end && pango_attr_iterator_next(iterator))
                pango_attr_iterator_range(iterator, &start, &end);
            attribute = AttributeOf(iterator);
        }
        gunichar c = g_utf8_get_char(p);
        int units = c > 0xFFFF ? 2 : 1;
        // Each character before the cursor adds its own units, so a surrogate pair moves it by 2.
        if (characters < cursorCharacters)
            marked.Cursor += units;
        if (units == 2) {
            // U+1F600 becomes D83D DE00.
            marked.Text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            marked.Text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            marked.Text.push_back(static_cast<char16_t>(c));
        }
        marked.Attributes.insert(marked.Attributes.end(), static_cast<std::size_t>(units), attribute);
    }
    if (iterator)
        pango_attr_iterator_destroy(iterator);
    return marked;
}

} // namespace fw::gtk
