// Style template files: the templates of a sheet are loaded from the bytes (converting their units when
// the file has others), saved again, and what was saved must load back. Styles computed from the templates
// are then shown in a document that is formatted, painted, printed and saved.

#include "FuzzEntry.h"
#include "FuzzSheets.h"

#include "framework/core/fwStream.h"

#include <cstdlib>

namespace {

using namespace folian;

fw::RawByteString Saved(TQXStyle& sheet, TQXStyleUnits units)
{
    fw::TMemoryStream stream;
    sheet.StyleTemplates()->SaveToStreamQXST(stream, units);
    return fw::RawByteString(stream.View());
}

void Run(fw::ByteView data)
{
    auto sheet = fuzz::NewSheet();
    fw::TByteViewStream stream(data);
    if (!sheet->StyleTemplates()->LoadFromStreamQXST(stream, sheet->Units(), sheet.get()))
        return;
    fw::RawByteString saved = Saved(*sheet, sheet->Units());
    fw::TByteViewStream again(saved);
    auto copy = fuzz::NewSheet();
    if (!copy->StyleTemplates()->LoadFromStreamQXST(again, copy->Units(), copy.get())
        || copy->StyleTemplates()->Count() != sheet->StyleTemplates()->Count())
        std::abort();
    fuzz::AddStylesOfTemplates(*sheet);
    fuzz::ShowSheet(*sheet);
}

std::vector<fw::RawByteString> Seeds()
{
    auto rich = fuzz::RichSheet(false);
    return {Saved(*fuzz::NewSheet(), qxstuPixels), Saved(*rich, qxstuPixels), Saved(*rich, qxstuTwips),
        Saved(*rich, qxstuEMU)};
}

const fuzz::Entry entry("templates", Run, Seeds);

} // namespace
