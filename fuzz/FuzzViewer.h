#pragma once

// A viewer of a fixed width on the headless host, for the entries that take a document from bytes to
// pixels: what loads is formatted at that width, then painted at the height it needs (bounded, so that a huge
// document costs its layout and not a huge bitmap).

#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "framework/drawing/fwBitmap.h"

#include <algorithm>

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

} // namespace folian::fuzz
