/*
 * Builds the common part of a property table for a class derived from TCustomFolian. Each Add ties
 * a name to a getter or member and, where given, a setter, and then states a default or a
 * condition for storing. Settings that only show part of another property are marked as not
 * stored, so that a single entry carries the value.
 */
#pragma once

// The published properties that the viewer and the editor share, in streaming order. Each class adds its own
// after them, and replaces an entry to change a default.

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXDocProp.h"

namespace folian {

// Members are looked up through C, so a class that redeclares one of them gets its own version in
// the table. The constraint turns other classes away at the call.
template <class C>
requires std::derived_from<C, TCustomFolian>
void PublishViewerProperties(fw::Properties<C>& table)
{
    // A default here has to equal the value a new viewer starts with; otherwise a value left out
    // as default would come back different after loading.
    table.Add("Color", &C::Color, &C::SetColor).Default(0);
    table.Add("Document", &C::Document);
    table.Add("AnimationMode", &C::AnimationMode, &C::SetAnimationMode).Default(qxaniManualStart);
    table.Add("BackgroundPicture", &C::BackgroundPicture);
    table.Add("BackgroundProperties", &C::BackgroundProperties);
    // A view of the background properties, which are streamed themselves.
    table.Add("BackgroundStyle", &C::BackgroundStyle, &C::SetBackgroundStyle).Stored(false);
    table.Add("BiDiMode", &C::BiDiMode, &C::SetBiDiMode).Default(qxbdUnspecified);
    table.Add("BottomMargin", &C::BottomMargin).Default(5);
    table.Add("Cursor", &C::QXCursor, &C::SetQXCursor).Default(fw::crDefault);
    table.Add("DarkMode", &C::DarkMode, &C::SetDarkMode).Default(false);
    table.Add("Delimiters", &C::Delimiters, &C::SetDelimiters).Default(QXDefaultDelimiters);
    // StoreDocParameters keeps this out of the stream until parameters exist and at least one of
    // them differs from its default.
    table.Add("DocParameters", &C::PublishedDocParameters).Stored(&C::StoreDocParameters);
    table.Add("FirstJumpNo", &C::FirstJumpNo, &C::SetFirstJumpNo).Default(0);
    table.Add("HTMLReadProperties", &C::PublishedHTMLReadProperties);
    table.Add("HTMLSaveProperties", &C::PublishedHTMLSaveProperties);
    table.Add("LeftMargin", &C::LeftMargin).Default(5);
    table.Add("MaxLength", &C::MaxLength).Default(0);
    table.Add("MaxTextWidth", &C::MaxTextWidth).Default(0);
    table.Add("MinTextWidth", &C::MinTextWidth).Default(0);
    // The default is the whole set, so an option added to or dropped from a new viewer's initial
    // set has to be changed here too.
    table.Add("Options", &C::Options, &C::SetOptions)
        .Default({qxoAllowSelection, qxoScrollToEnd, qxoShowPageBreaks, qxoAutoCopyUnicodeText, qxoAutoCopyQXF,
            qxoAutoCopyImage, qxoAutoCopyRTF, qxoFormatInvalidate, qxoDblClickSelectsWord, qxoRClickDeselects,
            qxoShowGridLines, qxoFastFormatting, qxoDefaultSelectionFill});
    table.Add("RightMargin", &C::RightMargin).Default(5);
    table.Add("RTFOptions", &C::RTFOptions, &C::SetRTFOptions)
        .Default({qxrtfDuplicateUnicode, qxrtfSaveJpegAsJpeg, qxrtfSavePngAsPng});
    // Reading this entry goes through GetRTFReadProperties and so may create the settings object.
    table.Add("RTFReadProperties", &C::PublishedRTFReadProperties);
    table.Add("QXFOptions", &C::QXFOptions, &C::SetQXFOptions)
        .Default({qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoSaveBinary, qxfoSaveTextStyles, qxfoSaveParaStyles,
            qxfoSaveDocProperties, qxfoLoadDocProperties, qxfoSaveDocObjects, qxfoLoadDocObjects});
    table.Add("QXFParaStylesReadMode", &C::QXFParaStylesReadMode, &C::SetQXFParaStylesReadMode)
        .Default(qxf_sInsertMerge);
    table.Add("QXFTextStylesReadMode", &C::QXFTextStylesReadMode, &C::SetQXFTextStylesReadMode)
        .Default(qxf_sInsertMerge);
    table.Add("Style", &C::Style, &C::SetStyle);
    table.Add("TabNavigation", &C::TabNavigation, &C::SetTabNavigation).Default(qxtnTab);
    table.Add("TopMargin", &C::TopMargin).Default(5);
    table.Add("UseFMXThemes", &C::UseFMXThemes, &C::SetUseFMXThemes).Default(false);
    table.Add("UseStyleTemplates", &C::UseStyleTemplates, &C::SetUseStyleTemplates).Default(false);
    table.Add("StyleTemplateInsertMode", &C::StyleTemplateInsertMode, &C::SetStyleTemplateInsertMode)
        .Default(qxstimUseTargetFormatting);
    table.Add("VAlign", &C::VAlign).Default(tlTop);
    table.Add("WordWrap", &C::WordWrap).Default(true);
    // A condition stands in for a fixed default, since a float is compared with 100 within a
    // tolerance.
    table.Add("ZoomPercent", &C::ZoomPercent, &C::SetZoomPercent).Stored(&C::StoreZoomPercent);
    // Views of Options.
    table.Add("AllowSelection", &C::AllowSelection, &C::SetAllowSelection).Stored(false);
    // Options already carries this flag; streaming both could give two conflicting values for one
    // option.
    table.Add("SingleClick", &C::SingleClick, &C::SetSingleClick).Stored(false);
}

} // namespace folian
