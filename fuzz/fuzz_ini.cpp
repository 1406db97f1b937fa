// INI files: a style sheet is loaded from a section of the bytes, saved to another INI file, and what was
// saved must load back; a document over the sheet is formatted, painted, printed and saved.

#include "FuzzEntry.h"
#include "FuzzSheets.h"

#include "framework/core/fwIniFile.h"
#include "framework/core/fwStream.h"

namespace {

using namespace folian;

constexpr fw::UnicodeView section = u"Style";

fw::RawByteString Saved(TQXStyle& sheet)
{
    fw::TMemIniFile ini;
    sheet.SaveToINI(ini, section);
    fw::TMemoryStream stream;
    ini.SaveToStream(stream);
    return fw::RawByteString(stream.View());
}

void Run(fw::ByteView data)
{
    fw::TMemIniFile ini;
    fw::TByteViewStream stream(data);
    ini.LoadFromStream(stream);
    ini.Text();
    auto sheet = fuzz::NewSheet();
    fuzz::Tolerate([&] { sheet->LoadFromINI(ini, section); });

    fw::TMemIniFile saved;
    sheet->SaveToINI(saved, section);
    fuzz::NewSheet()->LoadFromINI(saved, section);
    fuzz::ShowSheet(*sheet);
}

std::vector<fw::RawByteString> Seeds()
{
    return {Saved(*fuzz::NewSheet()), Saved(*fuzz::RichSheet(false)), Saved(*fuzz::RichSheet(true))};
}

const fuzz::Entry entry("ini", Run, Seeds);

} // namespace
