// Pictures, horizontal lines and floating text boxes, from legacy VML ("w:pict") and from DrawingML ("w:drawing").
// Other shapes are passed over.

#include "formats/docx/fmxQXDocXReader.h"

#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace folian {

namespace {

/// The largest picture that a package may hold, in bytes after inflation.
constexpr std::int64_t maxPicturePartSize = std::int64_t{256} << 20;

// Values out of range stick to the nearest limit instead of wrapping: 3,000,000,000 becomes
// 2,147,483,647, not a negative size.
int SaturatedInt(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// The style declarations of a VML element; an empty list when there are none.
fw::Owned<TQXStringList> StyleDeclarations(const TQXXMLNode& node)
{
    fw::Owned<TQXStringList> list;
    // Callers dereference the result without a check, so a failed parse or a null list is replaced
    // by an empty one here.
    if (!QX_CSSToStringList(GetAttribute(node, "style"), list) || !list)
        list = fw::Make<TQXStringList>();
    return list;
}

/// A length of a declaration or attribute in EMU; false when it is none.
bool LengthEMU(fw::UnicodeView text, int& emu)
{
    std::int64_t value = 0;
    // On failure `emu` is left as it was. Callers rely on this: they preset a default and may
    // ignore the result, as the text box insets do.
    if (!QX_CSSLengthToEMU(text, value))
        return false;
    emu = SaturatedInt(value);
    return true;
}

/// A VML colour attribute; `whole` takes the value as it stands, else only what comes before a blank (the rest names a
/// fall-back). 0 when the colour is missing or unknown.
fw::TAlphaColor VMLColor(const TQXXMLNode& node, std::string_view name, bool whole)
{
    const TQXUnicodeString value = GetAttribute(node, name);
    std::uint32_t color = 0;
    // The value is cut at the first blank unless `whole` is set: "#a0a0a0 [3213]" is looked up as
    // "#a0a0a0".
    if (!QX_GetHtmlColorEx(whole ? value : QXOOXML_GetStringBeforeSpace(value), color))
        return 0;
    return color;
}

// Only the exact value "t" counts. A missing attribute satisfies neither this nor IsFalse, so a
// caller picks the default by its choice of helper: `IsTrue` takes a missing attribute as off,
// `!IsFalse` takes it as on.
bool IsTrue(const TQXXMLNode& node, std::string_view name)
{
    return GetAttribute(node, name) == u"t";
}

// A missing attribute is not false here, which lets text boxes treat "filled" and "stroked" as on
// unless they are switched off.
bool IsFalse(const TQXXMLNode& node, std::string_view name)
{
    return GetAttribute(node, name) == u"f";
}

/// The first element along the path of qualified names; empty when one is missing.
TQXXMLNode ChildPath(TQXXMLNode node, std::initializer_list<std::string_view> names)
{
    // The check precedes each step, so an empty start node is allowed. The search does not back
    // up: if the element found for one name lacks the next, its later siblings are not tried.
    for (std::string_view name : names) {
        if (!node)
            return {};
        node = node.FindChild(name);
    }
    return node;
}

/// The displayed size in twips, from EMU.
void SetPictureSize(TQXRTFPicture& picture, std::int64_t widthEMU, std::int64_t heightEMU)
{
    // One inch is 914400 EMU or 1440 twips, hence 635 EMU to a twip. The division is done in 64
    // bits before narrowing, so a large extent is clamped after scaling, not before.
    picture.PicWGoalTw = SaturatedInt(widthEMU / 635);
    picture.PicHGoalTw = SaturatedInt(heightEMU / 635);
    // The suggested size is set only as a pair. If either goal is 0, both suggested fields keep
    // their defaults, so a half-known size does not distort the picture.
    if (picture.PicWGoalTw != 0 && picture.PicHGoalTw != 0) {
        picture.SuggestedWidthTw = picture.PicWGoalTw;
        picture.SuggestedHeightTw = picture.PicHGoalTw;
    }
}

} // namespace

// Pictures of the package

fw::Owned<TQXGraphicFM> TQXDocXReader::LoadImagePart(fw::UnicodeView relationId)
{
    // Ids are looked up in FCurrentImages, the relations in force at the moment, so the same id
    // can mean another part elsewhere. Null stands for every failure below, and callers then try
    // another source or drop the picture.
    if (relationId.empty() || !FCurrentImages)
        return nullptr;
    const TQXOOXMLRelation* relation = FCurrentImages->Find(relationId);
    // An external target lies outside the package, so there is no part to extract for it.
    if (!relation || relation->External || relation->Target.empty())
        return nullptr;
    // The limit of 256 MiB (268,435,456 bytes) is passed on to the extraction, so that it bounds
    // the inflated data.
    std::unique_ptr<TQXMemoryStream> stream = ExtractPart(relation->Target, maxPicturePartSize);
    if (!stream)
        return nullptr;
    // The graphic loader gets the stream itself and no offset, so the stream is rewound first.
    stream->SetPosition(0);
    return QXGraphicHandler().LoadFromStream(*stream);
}

// Reports a finished picture through OnNewPicture. The handler is not tested here: both callers
// return early when it is unset, and a new caller must do the same. `position` moves on only if
// the handler says that it inserted the picture, while FParaReported is set in either case, before
// the call.
void TQXDocXReader::RaisePicture(
    TQXRTFPicture& picture, fw::Owned<TQXGraphicFM>& graphic, fw::UnicodeView fileName, TQXRTFPosition& position)
{
    bool inserted = false;
    FParaReported = true;
    OnNewPicture(this, &picture, graphic, position, fileName, inserted);
    if (inserted)
        position = rtf_ts_ContinuePara;
}

// VML

void TQXDocXReader::LoadPict(const TQXXMLNode& node, TQXRTFPosition& position)
{
    // A rectangle that is not a horizontal line does not end the search; the "v:shape" lookup
    // below still runs.
    if (TQXXMLNode rect = FindChildNode(node, "v:rect", QXOOXML_NS_V); rect && LoadHorizontalLine(rect)) {
        position = rtf_ts_NewPara;
        return;
    }
    const TQXXMLNode shape = FindChildNode(node, "v:shape", QXOOXML_NS_V);
    if (!shape)
        return;
    // Image data is tested first, so a shape that has both an image and a text box is read as a
    // picture.
    if (IsShapePicture(shape))
        LoadShapePicture(shape, position);
    else if (IsShapeTextBox(shape))
        LoadShapeTextBox(shape, position);
}

// The result tells whether the element is a horizontal line, not whether it was reported.
bool TQXDocXReader::LoadHorizontalLine(const TQXXMLNode& node)
{
    if (!IsTrue(node, "o:hr"))
        return false;
    // Still true without a handler: the element is a line, so LoadPict must stop and start a new
    // paragraph rather than look for a shape.
    if (!OnNewHorizontalLine)
        return true;
    const fw::TAlphaColor color = VMLColor(node, "fillcolor", false);
    const bool threeD = !IsTrue(node, "o:hrnoshade");
    // The thickness is taken from the style's "height". The default of 9525 EMU is 0.75 pt, at
    // 12700 EMU to the point.
    int widthEMU = 9525;
    if (!LengthEMU(StyleDeclarations(node)->GetUnicodeValue(u"height"), widthEMU))
        widthEMU = 9525;
    FParaReported = true;
    OnNewHorizontalLine(this, color, threeD, widthEMU);
    return true;
}

// Tests for the element alone. Its image may still fail to load, in which case LoadShapePicture
// reports nothing.
bool TQXDocXReader::IsShapePicture(const TQXXMLNode& node) const
{
    return bool(FindChildNode(node, "v:imagedata", QXOOXML_NS_V));
}

bool TQXDocXReader::IsShapeTextBox(const TQXXMLNode& node) const
{
    return bool(FindChildNode(node, "v:textbox", QXOOXML_NS_V));
}

// Tries the linked picture first, then the embedded part, and raises no event if neither gives a
// graphic. Size, colours and link are read only once there is a graphic.
void TQXDocXReader::LoadShapePicture(const TQXXMLNode& node, TQXRTFPosition& position)
{
    if (!OnNewPicture)
        return;
    const TQXXMLNode data = FindChildNode(node, "v:imagedata", QXOOXML_NS_V);
    TQXRTFPicture picture;
    picture.ShpPict = true;
    fw::Owned<TQXGraphicFM> graphic;
    TQXUnicodeString fileName;
    const std::size_t fieldCount = FFields.size();
    // Cuts FFields back to its length on entry on any way out, an exception from the handler
    // included, so that a hyperlink pushed here cannot cover later text. The `min` keeps `resize`
    // from adding blank fields if the list has become shorter.
    fw::ScopeGuard popFields([&] { FFields.resize(std::min(FFields.size(), fieldCount)); });

    if (const TQXUnicodeString link = GetAttribute(data, "r:href"); !link.empty() && FCurrentImages) {
        const TQXOOXMLRelation* relation = FCurrentImages->Find(link);
        if (relation && !relation->Target.empty()) {
            // GetExternalPicture has no parameters, so the location is handed over as a temporary
            // innermost field: target "pics/a.png" becomes INCLUDEPICTURE "pics/a.png". It is
            // popped before the hyperlink is pushed, so the picture is not reported inside it.
            FFields.push_back({u"INCLUDEPICTURE \"" + relation->Target + u"\"", fpsSimpleField});
            TQXRTFExternalPicture external = GetExternalPicture();
            FFields.pop_back();
            if (!external.Invalid) {
                graphic = std::move(external.Graphic);
                fileName = external.Location;
            }
        }
    }
    // Reached with no graphic when there was no link, its relation was missing or the external
    // picture was invalid.
    if (!graphic)
        graphic = LoadImagePart(GetAttribute(data, "r:id"));
    if (!graphic)
        return;

    const fw::Owned<TQXStringList> styles = StyleDeclarations(node);
    int width = 0;
    int height = 0;
    // A dimension that is missing or cannot be read stays 0. "width:72pt" gives 914400 EMU, which
    // SetPictureSize turns into 1440 twips.
    LengthEMU(styles->GetUnicodeValue(u"width"), width);
    LengthEMU(styles->GetUnicodeValue(u"height"), height);
    SetPictureSize(picture, width, height);
    const TQXUnicodeString align = styles->GetUnicodeValue(u"mso-position-horizontal");
    // Centred and other positions fall back to inline, as does a missing one.
    picture.AlignH = align == u"left" ? rtf_pa_Left : align == u"right" ? rtf_pa_Right : rtf_pa_Inline;
    if (IsTrue(node, "filled"))
        picture.BackgroundColor = VMLColor(node, "fillcolor", false);
    if (IsTrue(node, "stroked")) {
        picture.BorderColor = VMLColor(node, "strokecolor", false);
        int weight = 0;
        // The field is unsigned, so a negative weight is raised to 0 first; cast directly, -1
        // would become 4,294,967,295.
        if (LengthEMU(GetAttribute(node, "strokeweight"), weight))
            picture.BorderWidthEMU = std::uint32_t(std::max(weight, 0));
    }
    picture.AltText = GetAttribute(node, "alt");

    const TQXUnicodeString link
        = DoMakeHypertextFieldString(GetAttribute(node, "href"), u"", GetAttribute(node, "title"));
    // The link stays on FFields while RaisePicture runs, so that it is the current field during
    // the event. The guard above removes it afterwards.
    if (!link.empty())
        FFields.push_back({link, fpsSimpleField});
    RaisePicture(picture, graphic, fileName, position);
}

// Collects the box's properties from the shape's attributes and style, then lets ReadTextBox raise
// the events and read the text.
void TQXDocXReader::LoadShapeTextBox(const TQXXMLNode& node, TQXRTFPosition& position)
{
    if (!OnTextBox)
        return;
    TQXRTFTextBox box;
    TQXRTFBoxProperties& props = box.BoxProperties;
    // Fill and border are on unless the attribute is "f", and the colour value is looked up whole,
    // unlike for pictures.
    props.Color = IsFalse(node, "filled") ? 0 : VMLColor(node, "fillcolor", true);
    if (!IsFalse(node, "stroked")) {
        props.BorderType = QXOOXML_GetBoxBorderType_Shape(GetAttribute(node, "linestyle"));
        props.BorderColor = VMLColor(node, "strokecolor", true);
        LengthEMU(GetAttribute(node, "strokeweight"), props.BorderWidthEMU);
    } else
        props.BorderType = qxrtfbbtNone;
    if (IsFalse(node, "o:allowincell"))
        box.BoxPosition.RelativeToCell = false;

    const fw::Owned<TQXStringList> styles = StyleDeclarations(node);
    QXOOXML_GetBoxHPosProperties_Shape(*styles, box);
    QXOOXML_GetBoxVPosProperties_Shape(*styles, box);
    // A missing or unreadable z-index counts as 0 and so puts the box below the text; 1 and above
    // put it over the text.
    box.BoxPosition.PositionInText
        = QXStrToIntDefW(styles->GetUnicodeValue(u"z-index"), 0) < 1 ? qxrtfpitBelowText : qxrtfpitAboveText;
    QXOOXML_GetBoxSizeProperties_Shape(*styles, box);
    props.VAlign = QXOOXML_GetVAlign_Shape(styles->GetUnicodeValue(u"v-text-anchor"));

    const TQXXMLNode textBox = FindChildNode(node, "v:textbox", QXOOXML_NS_V);
    if (!textBox)
        return;
    // Comes after the size properties, so that automatic height has the last word on HeightType.
    if (StyleDeclarations(textBox)->GetUnicodeValue(u"mso-fit-shape-to-text") == u"t")
        props.HeightType = qxrtfbhtAuto;
    // Up to four insets: left, top, right, bottom; a missing one keeps its value.
    TQXStringList insets;
    insets.SetDelimiter(u',');
    // Splits at commas alone, so a blank inside an entry does not shift the later insets to the
    // wrong side.
    insets.SetStrictDelimiter(true);
    insets.SetDelimitedText(GetAttribute(textBox, "inset"));
    int* const paddings[]
        = {&props.PaddingLeftEMU, &props.PaddingTopEMU, &props.PaddingRightEMU, &props.PaddingBottomEMU};
    // With "0,,5mm" the left padding becomes 0, the top keeps its default, the right becomes
    // 180000 EMU and the bottom is not reached. Entries past the fourth are ignored.
    for (int i = 0; i < std::min(insets.Count(), 4); ++i)
        LengthEMU(fw::Trim(insets.GetUnicodeString(i)), *paddings[i]);
    ReadTextBox(box, FindChildNode(textBox, "w:txbxContent", QXOOXML_NS_W), position);
}

// Brackets the box's text between a start and an end event on OnTextBox, which the caller must
// have checked. A box without content still gets both events.
void TQXDocXReader::ReadTextBox(TQXRTFTextBox& box, const TQXXMLNode& content, TQXRTFPosition& position)
{
    FParaReported = true;
    OnTextBox(this, rtf_tbe_Start, position, &box);
    try {
        if (content) {
            TQXDocXState state;
            // The box's paragraphs are read by the same reader in the middle of an outer
            // paragraph, so the outer state is put aside and brought back afterwards.
            state.Store(*this);
            LoadParagraphs(content, nullptr, {}, false);
            state.Restore(*this);
        }
    } catch (const EQXRTFReadAbandoned&) {
        // An abandoned read goes straight up, with no end event sent to the handler.
        throw;
    } catch (...) {
        // For other errors the handler still gets the end that matches its start, and then the
        // error goes on.
        OnTextBox(this, rtf_tbe_End, position, &box);
        throw;
    }
    OnTextBox(this, rtf_tbe_End, position, &box);
    // The box sits inside a paragraph, so what follows continues that paragraph.
    position = rtf_ts_ContinuePara;
}

// DrawingML

void TQXDocXReader::LoadDrawing(const TQXXMLNode& node, TQXRTFPosition& position)
{
    TQXXMLNode frame = FindChildNode(node, "wp:inline", QXOOXML_NS_WP);
    if (!frame)
        frame = FindChildNode(node, "wp:anchor", QXOOXML_NS_WP);
    if (!frame)
        return;
    if (IsDrawingPicture(frame))
        LoadDrawingPicture(frame, position);
    else if (IsDrawingTextBox(frame))
        LoadDrawingTextBox(frame, position);
}

// Expects the "wp:inline" or "wp:anchor" frame, not the "w:drawing" element around it.
bool TQXDocXReader::IsDrawingPicture(const TQXXMLNode& node) const
{
    return bool(ChildPath(node, {"a:graphic", "a:graphicData", "pic:pic"}));
}

bool TQXDocXReader::IsDrawingTextBox(const TQXXMLNode& node) const
{
    return bool(ChildPath(node, {"a:graphic", "a:graphicData", "wps:wsp", "wps:txbx"}));
}

// Reads the picture's properties first and its image last. Nothing is reported unless an image
// loads, so the returns in between simply drop the picture.
void TQXDocXReader::LoadDrawingPicture(const TQXXMLNode& node, TQXRTFPosition& position)
{
    if (!OnNewPicture)
        return;
    TQXRTFPicture picture;
    picture.ShpPict = true;
    picture.MarginLeftEMU = GetAttributeInt(node, "distL", 0);
    picture.MarginTopEMU = GetAttributeInt(node, "distT", 0);
    picture.MarginRightEMU = GetAttributeInt(node, "distR", 0);
    picture.MarginBottomEMU = GetAttributeInt(node, "distB", 0);
    // "cx" and "cy" are read as 64-bit EMU values: cx="1905000" gives 3000 twips.
    if (TQXXMLNode extent = FindChildNode(node, "wp:extent", QXOOXML_NS_WP))
        SetPictureSize(
            picture, QXStrToInt64DefW(GetAttribute(extent, "cx"), 0), QXStrToInt64DefW(GetAttribute(extent, "cy"), 0));

    const std::size_t fieldCount = FFields.size();
    fw::ScopeGuard popFields([&] { FFields.resize(std::min(FFields.size(), fieldCount)); });
    const TQXXMLNode properties = FindChildNode(node, "wp:docPr", QXOOXML_NS_WP);
    picture.AltText = GetAttribute(properties, "descr");
    // The link is given by a relation id here, whereas VML holds the address itself, hence the
    // different function for building the field.
    if (TQXXMLNode click = FindChildNode(properties, "a:hlinkClick", QXOOXML_NS_A)) {
        const TQXUnicodeString link
            = MakeHypertextFieldString(GetAttribute(click, "r:id"), u"", GetAttribute(click, "tooltip"));
        if (!link.empty())
            FFields.push_back({link, fpsSimpleField});
    }
    picture.AlignH = rtf_pa_Inline;
    // An inline frame stays inline. So does an anchor with no "wp:align" or one other than left or
    // right.
    if (node.Name() == "wp:anchor") {
        const TQXUnicodeString align = ChildPath(node, {"wp:positionH", "wp:align"}).Text();
        if (align == u"left")
            picture.AlignH = rtf_pa_Left;
        else if (align == u"right")
            picture.AlignH = rtf_pa_Right;
    }

    const TQXXMLNode pic = ChildPath(node, {"a:graphic", "a:graphicData", "pic:pic"});
    if (!pic)
        return;
    // The alternative text is the first that is not empty of: the frame's description, the
    // picture's description, the frame's title, the picture's title.
    const TQXXMLNode picProperties = ChildPath(pic, {"pic:nvPicPr", "pic:cNvPr"});
    if (picture.AltText.empty())
        picture.AltText = GetAttribute(picProperties, "descr");
    // Our writer gives the text as a title.
    if (picture.AltText.empty())
        picture.AltText = GetAttribute(properties, "title");
    if (picture.AltText.empty())
        picture.AltText = GetAttribute(picProperties, "title");
    if (TQXXMLNode shape = pic.FindChild("pic:spPr")) {
        if (TQXXMLNode fill = ChildPath(shape, {"a:solidFill", "a:srgbClr"}))
            picture.BackgroundColor = QX_OOXMLColorToColor(GetAttribute(fill, "val"), picture.BackgroundColor);
        if (TQXXMLNode line = shape.FindChild("a:ln")) {
            picture.BorderWidthEMU = std::uint32_t(std::max(GetAttributeInt(line, "w", 0), 0));
            // The line colour matters only for a visible border, so it is skipped at width 0. A
            // missing or negative width counts as 0.
            if (picture.BorderWidthEMU != 0)
                if (TQXXMLNode fill = ChildPath(line, {"a:solidFill", "a:srgbClr"}))
                    picture.BorderColor = QX_OOXMLColorToColor(GetAttribute(fill, "val"), picture.BorderColor);
        }
    }
    const TQXXMLNode blip = ChildPath(pic, {"pic:blipFill", "a:blip"});
    if (!blip)
        return;
    TQXUnicodeString id;
    // The vector version is looked for only if a graphic class for SVG is registered; otherwise
    // the blip's own image is used.
    if (QXGraphicHandler().GetGraphicClassByType(qxgtSVG))
        if (TQXXMLNode extensions = blip.FindChild("a:extLst"))
            for (const TQXXMLNode& extension : extensions.Elements())
                if (TQXXMLNode svg = extension.FindChild("asvg:svgBlip")) {
                    id = GetAttribute(svg, "r:embed");
                    break;
                }
    // A vector part that cannot be loaded leaves `graphic` null, so the blip's own image is tried
    // next.
    fw::Owned<TQXGraphicFM> graphic = id.empty() ? nullptr : LoadImagePart(id);
    if (!graphic)
        graphic = LoadImagePart(GetAttribute(blip, "r:embed"));
    if (!graphic)
        return;
    RaisePicture(picture, graphic, u"", position);
}

// The DrawingML counterpart of LoadShapeTextBox: it fills the same box record and ends in the same
// ReadTextBox.
void TQXDocXReader::LoadDrawingTextBox(const TQXXMLNode& node, TQXRTFPosition& position)
{
    if (!OnTextBox)
        return;
    TQXRTFTextBox box;
    QXOOXML_GetBoxHPosProperties_Drawing(node, box);
    QXOOXML_GetBoxVPosProperties_Drawing(node, box);
    QXOOXML_GetBoxSizeProperties_Drawing(node, box);
    // A missing "behindDoc" puts the box above the text.
    const bool behind = node.HasAttribute("behindDoc") && QXOOXML_IsOn(node.AttributeUtf8("behindDoc"));
    box.BoxPosition.PositionInText = behind ? qxrtfpitBelowText : qxrtfpitAboveText;
    // A missing "layoutInCell" counts as on, so only an explicit off value detaches the box from
    // its cell.
    box.BoxPosition.RelativeToCell
        = !node.HasAttribute("layoutInCell") || QXOOXML_IsOn(node.AttributeUtf8("layoutInCell"));
    const TQXXMLNode shape = ChildPath(node, {"a:graphic", "a:graphicData", "wps:wsp"});
    if (!shape)
        return;
    QXOOXML_GetBoxShapeProperties_Drawing(shape.FindChild("wps:spPr"), box, FColorSchemeMapping);
    QXOOXML_GetBoxBodyProperties_Drawing(shape.FindChild("wps:bodyPr"), box);
    ReadTextBox(box, ChildPath(shape, {"wps:txbx", "w:txbxContent"}), position);
}

} // namespace folian
