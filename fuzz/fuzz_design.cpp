// Outside input at design time. Typed values: the first byte chooses a property editor of test components
// (a style sheet with styles and templates, a viewer, a printing component, a report generator, and the
// parts of their nested objects), the rest is typed into it as UTF-8; the editors may refuse the text only
// with the errors of their kind (the integer editor's, an invalid cast). The designer's settings file: after
// a first byte 'I' the rest is the file that a newly named viewer reads its defaults from.

#include "FuzzEntry.h"
#include "FuzzSheets.h"

#include "design/folian/fmxFolianDesign.h"
#include "design/folian/fmxQXDesignStore.h"
#include "design/tabulon/fmxQXReportReg.h"
#include "framework/core/fwStrUtils.h"
#include "framework/design/fwDesigner.h"
#include "printing/fmxQXPP.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "style/fmxQXStyle.Templates.h"
#include "viewer/fmxFolian.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace folian;

class TFuzzDesigner : public fw::TDesignRegistry, public fw::IDesigner {
public:
    TFuzzDesigner()
    {
        tabulon::QXReportStartup();
        FolianDesignRegister(*this);
        tabulon::TabulonDesignRegister(*this);
    }
    void Modified() override { }
    void ShowCollectionEditor(fw::TPersistent&, std::string_view, fw::TCollection&) override { }
    bool EditStrings(fw::UnicodeView, fw::TStrings&) override { return false; }
    const fw::TDesignRegistry& Registry() const override { return *this; }
};

/// The editors of the objects' properties and of their parts, one level down.
void CollectEditors(TFuzzDesigner& designer, fw::TPersistent& obj, std::vector<fw::Owned<fw::TPropertyEditor>>& out)
{
    fw::TPersistent* selection[] = {&obj};
    for (auto& editor : designer.MakePropertyEditors(designer, selection)) {
        if (editor->GetAttributes().Has(fw::paSubProperties))
            for (auto& part : editor->GetProperties())
                out.push_back(std::move(part));
        out.push_back(std::move(editor));
    }
}

/// A viewer named on a form being designed reads the settings file, whatever it holds.
void ReadSettingsFile(fw::ByteView bytes)
{
    static const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("fuzz-designer-" + std::to_string(::getpid()) + ".ini");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    TQXDesignIniStore store(file);
    IQXDesignRegistry* installed = QXDesignRegistry();
    QXSetDesignRegistry(&store);
    auto viewer = fw::Make<TFolian>(nullptr);
    viewer->SetDesigning(true);
    fuzz::Tolerate([&] { viewer->SetName(u"Viewer1"); });
    QXSetDesignRegistry(installed);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

void Run(fw::ByteView data)
{
    static TFuzzDesigner designer;
    if (data.empty())
        return;
    if (data[0] == 'I') {
        ReadSettingsFile(data.substr(1));
        return;
    }
    auto form = fw::Make<fw::TComponent>(nullptr);
    auto* sheet = static_cast<TQXStyle*>(form->InsertComponent(fuzz::RichSheet(false)));
    auto* viewer = fw::MakeComponent<TFolian>(*form);
    viewer->SetStyle(sheet);
    auto* print = fw::MakeComponent<TQXPrint>(*form);
    auto* generator = fw::MakeComponent<tabulon::TQXReportGenerator>(*form);

    std::vector<fw::Owned<fw::TPropertyEditor>> editors;
    std::vector<fw::TPersistent*> objects{
        sheet, viewer, print, generator, sheet->TextStyles()->Items(0), sheet->ParaStyles()->Items(0)};
    TQXStyleTemplateCollection& templates = *sheet->StyleTemplates();
    for (int i = 0; i < templates.Count() && i < 2; ++i)
        objects.push_back(templates.Items(i));
    for (fw::TPersistent* obj : objects)
        CollectEditors(designer, *obj, editors);

    fw::TPropertyEditor& editor = *editors[static_cast<unsigned char>(data[0]) % editors.size()];
    fw::UnicodeString text = fw::Utf8ToUnicode(data.substr(1));
    fuzz::Tolerate([&] { editor.SetValue(text); });
    fuzz::Tolerate([&] {
        editor.GetValue();
        editor.GetValues();
        editor.ValueDrawing({0, 0, 100, 16});
    });
}

std::vector<fw::RawByteString> Seeds()
{
    using namespace std::string_literals;
    return {"\x01"s + "12", "\x02(none)"s, "\x05"s + "Normal (id=1)", "\x07True"s, "\x09"s + "abc", "\x0B"s + "cp1252",
        "I[Software\\TFolian]\nStyles=2\nqxf01=1\nqxf15=0\n"s};
}

const fuzz::Entry entry("design", Run, Seeds);

} // namespace
