// The viewer's published properties, in streaming order.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.Published.h"
#include "viewer/fmxQXDocProp.h"
#include "viewer/fmxQXSmartPopup.h"

#include <cmath>

namespace folian {

// Fills the property table in three steps: the entries shared through PublishViewerProperties,
// this class's own CPEventKind, then the named properties of the base control. The getters and
// Store functions below serve the shared entries, giving the object to stream or telling whether a
// value needs writing.
void TFolian::Publish(fw::Properties<TFolian>& table)
{
    PublishViewerProperties(table);
    table.Add("CPEventKind", &TFolian::CPEventKind).Default(cpeNone);
    // The scroll box's AutoHide, DisableMouseWheel, ShowScrollBars and ShowSizeGrip stand with its class.
    fw::PublishControlProperties(table,
        {"Align", "Anchors", "EnableDragHighlight", "Locked", "Margins", "Opacity", "Padding", "Position",
            "RotationAngle", "RotationCenter", "Scale", "Size", "StyleLookup", "TouchTargetExpansion", "DragMode",
            "Enabled", "HelpContext", "HelpKeyword", "HelpType", "ParentShowHint", "PopupMenu", "ShowHint", "StyleName",
            "TabOrder", "TabStop", "Touch", "Visible"});
}

TQXDocParameters* TCustomFolian::PublishedDocParameters() const
{
    TQXDataRootProperties* props = RootProperties();
    return props ? props->GetDocParameters() : nullptr;
}

TQXRTFReaderProperties* TCustomFolian::PublishedRTFReadProperties() const
{
    // The table wants a const getter, while this one makes the settings on first use, hence the
    // cast.
    return const_cast<TCustomFolian*>(this)->GetRTFReadProperties();
}

TQXHTMLReaderProperties* TCustomFolian::PublishedHTMLReadProperties() const
{
    return const_cast<TCustomFolian*>(this)->HTMLReadProperties();
}

TQXSmartPopupProperties* TCustomFolian::PublishedSmartPopupProperties() const
{
    return const_cast<TCustomFolian*>(this)->SmartPopupProperties();
}

bool TCustomFolian::StoreZoomPercent() const
{
    // A tolerance absorbs float rounding: 100.0005 counts as 100 and is not stored, 100.01 is.
    return std::fabs(ZoomPercent() - 100.0f) > 0.001f;
}

bool TCustomFolian::StoreDocParameters() const
{
    TQXDataRootProperties* props = RootProperties();
    // The order matters: GetDocParameters makes the parameters when there are none, so asking
    // IsDocParametersAssigned first keeps a mere query from creating them.
    return props && props->IsDocParametersAssigned() && !props->GetDocParameters()->AreAllValuesDefault();
}

} // namespace folian
