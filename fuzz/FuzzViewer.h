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

/// At most this many of the styles, lists, levels, templates or fields that an input brings are shown.
constexpr int MaxShown = 16;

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

/// What the viewer holds, as RTF; a document that cannot be written is a fault.
inline fw::RawByteString SavedRTF(TCustomFolian& viewer)
{
    fw::TMemoryStream stream;
    if (!viewer.SaveRTFToStream(stream, false))
        std::abort();
    return fw::RawByteString(stream.View());
}

/// What the viewer holds, in the native format's text or binary storage mode (which the viewer keeps).
inline fw::RawByteString SavedQXF(TCustomFolian& viewer, bool binary)
{
    TQXFOptions options = viewer.QXFOptions();
    if (binary)
        options.Include(qxfoSaveBinary);
    else
        options.Exclude(qxfoSaveBinary);
    viewer.SetQXFOptions(options);
    fw::TMemoryStream stream;
    if (!viewer.SaveQXFToStream(stream, false))
        std::abort();
    return fw::RawByteString(stream.View());
}

/// RTF that we wrote loads into a new viewer and is shown; RTF that does not load is a fault.
inline void ReadRTFBack(fw::ByteView rtf)
{
    Window again;
    fw::TByteViewStream stream(rtf);
    if (!again.Viewer->LoadRTFFromStream(stream))
        std::abort();
    again.FormatAndPaint();
}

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
