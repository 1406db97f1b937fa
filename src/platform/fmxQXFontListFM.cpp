/*
 * Builds the sorted family list in a string list, since sorting needs one; a list of another kind
 * gets the content of a temporary one assigned. Windows reports pass through a filter first, other
 * platforms' names are taken as they come.
 */
#include "platform/fmxQXFontListFM.h"

#include "framework/controls/fwDialogs.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"

#include <memory>

namespace folian {

namespace {

/// Windows reports a family once for every script it covers, one report after the other, and vertical
/// variants under an "@" name.
void AddWindowsFamilies(fw::TStringList& list, const std::vector<fw::UnicodeString>& reported)
{
    fw::UnicodeString last;
    for (const fw::UnicodeString& name : reported) {
        fw::UnicodeString face = name.substr(0, 32);
        if (face.empty() || face.front() == u'@')
            continue;
        // Comparing with the last added name is enough because repeats are neighbours: Arial,
        // @Arial, ARIAL adds only Arial, as a skipped "@" name leaves `last` alone.
        if (fw::SameText(face, last))
            continue;
        list.Add(face);
        last = face;
    }
}

void FillList(fw::TStringList& list)
{
    list.BeginUpdate();
    list.Clear();
    const std::vector<fw::UnicodeString> families = fw::FontFamilies();
    if (fw::Platform() == fw::pfWindows)
        AddWindowsFamilies(list, families);
    else
        for (const fw::UnicodeString& name : families)
            list.Add(name);
    // Sorting waits until the filter is done, because the filter relies on the reported order.
    list.Sort();
    list.EndUpdate();
}

} // namespace

void QXFillFontFamilies(fw::TStrings& strings)
{
    if (auto* list = dynamic_cast<fw::TStringList*>(&strings)) {
        FillList(*list);
        return;
    }
    fw::TStringList temporary;
    FillList(temporary);
    strings.Assign(temporary);
}

} // namespace folian
