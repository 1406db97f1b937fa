// folian-embed FILE.rtf: an editor in a window of its own, through the public headers alone.
#include "editor/fmxFolianEdit.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/gtk/fwGtkHost.h"
#include "style/fmxQXStyle.h"

int main(int argc, char** argv)
{
    if (argc != 2 || !fw::TGtkHost::Available())
        return 2;
    fw::TGtkHost host;
    fw::SetHost(&host);
    {
        auto style = fw::Make<folian::TQXStyle>(nullptr);
        auto form = fw::Make<fw::TForm>();
        form->SetBounds(100, 100, 800, 600);
        auto* editor = form->AddChild(fw::Make<folian::TFolianEdit>());
        editor->SetAlign(fw::alClient);
        editor->SetStyle(style.get());
        editor->LoadRTF(fw::Utf8ToUnicode(argv[1]));
        editor->Format();
        form->OnClose = [&](fw::TObject*, fw::TCloseAction&) { host.Terminate(); };
        form->Show();
        host.Run();
    }
    fw::SetHost(nullptr);
}
