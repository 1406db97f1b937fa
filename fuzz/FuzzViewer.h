#pragma once

// A viewer of a fixed width on the headless host, for the entries that take a document from bytes to
// pixels: what loads is formatted at that width, then painted at the height it needs (bounded, so that a huge
// document costs its layout and not a huge bitmap). What a viewer holds is also written as pages, which
// must read back.

#include "formats/html/fmxQXHtmlSaveProps.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"

#include <algorithm>
#include <cstdlib>

namespace folian::fuzz {

struct Window {
    static constexpr float Width = 400;
    static constexpr float MaxHeight = 3000;

    fw::THeadlessHost Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolian* Viewer = nullptr;

    Window()
    {
        Form->SetBounds(0, 0, Width, 100);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetAlign(fw::alClient);
        Viewer->SetShowScrollBars(false);
        Viewer->SetStyle(Style.get());
        Form->Show();
    }

    void FormatAndPaint()
    {
        Viewer->Format();
        const float height = std::clamp(Viewer->GetDocumentHeight(), 1.0f, MaxHeight);
        Form->SetBounds(0, 0, Width, height);
        Viewer->Format();
        fw::TBitmap picture = Host.Render(*Form);
        (void)picture;
    }
};

/// A page that we wrote loads into the emptied viewer of `window`; one that does not is a fault.
inline void ReadPageBack(Window& window, fw::ByteView page)
{
    window.Viewer->Clear();
    fw::TByteViewStream stream(page);
    if (!window.Viewer->LoadHTMLFromStream(stream, {}, 0))
        std::abort();
}

/// What the viewer holds, written by both writers as HTML and XHTML with its pictures inline (so that no
/// file is written), and each page read back.
inline void SaveAndReadPages(TCustomFolian& viewer)
{
    TQXHTMLSaveProperties* props = viewer.HTMLSaveProperties();
    props->SetImageOptions({qxhtmlsioInlineImages});
    Window again;
    for (TQXHTMLSavingType type : {qxhtmlstNormal, qxhtmlstSimplified})
        for (TQXHTMLVersion version : {qxhtmlvHTML, qxhtmlvXHTML}) {
            props->SetHTMLSavingType(type);
            props->SetHTMLVersion(version);
            fw::TMemoryStream stream;
            if (!viewer.SaveHTMLToStream(stream, u"", qxhtmlspComplete))
                std::abort();
            ReadPageBack(again, stream.View());
        }
}

} // namespace folian::fuzz
