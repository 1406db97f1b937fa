/*
 * Maps RTF control words and symbols to the action a reader takes for them, and finds an entry
 * from the keyword's text. Small builder functions turn a long literal list into entries, which
 * are then sorted by keyword and kept for the life of the program. A hash index over the sorted
 * entries stores positions, not entries, so the entry list has to be complete and in final order
 * before the index is built. Both are created on first use, the index pulling in the list, and are
 * read-only afterwards. Callers get a position from the lookup and use it in the span that exposes
 * the same list.
 */
#include "formats/rtf/fmxQXRTF.Keywords.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace folian {

namespace {

// For entries that count as neither character nor paragraph formatting, such as destinations,
// output characters, section and document settings, and table row and cell settings. It is also
// the default of `Prop` and `Fixed`, so a new formatting keyword has to name its group explicitly.
constexpr auto N = rtf_af_None;
// Marks a change of character formatting. The mark has an effect beyond classification: the reader
// delivers pending text before such a change, so text already read keeps the formatting it was
// read under. A character keyword left at `N` would lose that step.
constexpr auto C = rtf_af_CharProp;
// Marks a change of paragraph formatting. The border entries carry it too, those for table rows
// and cells included, while the other row and cell keywords stay at `N`.
constexpr auto A = rtf_af_ParaProp;

/// A property keyword that takes the document's parameter, `def` when there is none.
TQXRTFsymbol Prop(const char* keyword, TRTFIPROP iprop, std::int64_t def = 0, TQXRTFKeywordAffect affect = N)
{
    // `UseDef` is false, so `def` is only a fallback: from `Prop("b", ipropBold, 1, C)`, a bare \b
    // means 1 and \b0 means 0. The fallback is 64 bits wide because `clcfpat` needs 4278190080,
    // which a signed 32-bit integer can't hold. It may also be negative, as with -1 for
    // `outlinelevel`, so -1 can't be read as "no default". The initializer is positional and
    // follows the field order of `TQXRTFsymbol`.
    return {keyword, def, false, rtf_kwd_Prop, iprop, affect};
}

/// A property keyword whose value is always `value`.
TQXRTFsymbol Fixed(const char* keyword, TRTFIPROP iprop, std::int64_t value, TQXRTFKeywordAffect affect = N)
{
    // `UseDef` is true, so a number written after the keyword in the document has no say. This
    // lets several keywords share one property and differ only in value: `ql`, `qr`, `qc`, `qj`
    // and `qd` all set `ipropJust`, to 0, 1, 2, 3 and 4.
    return {keyword, value, true, rtf_kwd_Prop, iprop, affect};
}

// A keyword that switches the reader to another destination. Several keywords may name the same
// one: `pntext`, `listtext` and others all lead to `idestSkip`.
TQXRTFsymbol Dest(const char* keyword, TRTFIDEST dest)
{
    // `Idx` holds a `TRTFIDEST` here and is meaningful only together with `rtf_kwd_Dest`; the same
    // number under another kind means something else.
    return {keyword, 0, false, rtf_kwd_Dest, dest, N};
}

// A keyword that stands for one plain character. `par`, `sect` and a backslash before a raw line
// feed or carriage return all yield 10, while `line` yields 13. Braces and the backslash yield
// themselves, since unescaped they are RTF syntax.
TQXRTFsymbol Char(const char* keyword, int ch)
{
    // The character code goes into `Idx`, not `DefValue`; for `tab` that is `Idx` 9 and `DefValue`
    // 0. `Wide` entries divide the two fields differently.
    return {keyword, 0, false, rtf_kwd_Char, ch, N};
}

TQXRTFsymbol Wide(const char* keyword, std::int64_t unicode, int substitute)
{
    // Here `DefValue` is the character itself and not a fallback parameter, even though `UseDef`
    // stays false. Code that reads `DefValue` must therefore look at `Kwd` first.
    return {keyword, unicode, false, rtf_kwd_WideChar, substitute, N};
}

// For keywords whose effect can't be expressed as a character, a destination or a property value:
// `bin`, the hexadecimal escape `'` and the `*` mark. The entry only names the handler; the work
// is done by the reader.
TQXRTFsymbol Spec(const char* keyword, TRTFIPFN ipfn)
{
    return {keyword, 0, false, rtf_kwd_Spec, ipfn, N};
}

// Builds the complete list in groups that are easy to read, then sorts it. Where a new entry is
// placed among the groups does not affect lookups, unless its keyword is already listed: then the
// one written first is found. Positions shift whenever an entry is added, so they must not be
// stored as constants or written to files.
std::vector<TQXRTFsymbol> MakeTable()
{
    // On/off keywords default to 1, so that the bare word switches on. Measures use twips, 1440 to
    // the inch: `paperw` 12240 and `paperh` 15840 make 8.5 by 11 inches, and `margl` 1800 is 1.25
    // inches. The numbers in `Fixed` entries are codes agreed with whatever consumes the property,
    // so they can't be renumbered here alone. Different keywords may be synonyms, such as
    // `ansicpg` and `cpg`. Keywords are written without backslash or parameter, and their case
    // counts, as in `trwWidth`.
    std::vector<TQXRTFsymbol> t = {
        // Characters
        Char("par", 10),
        Char("sect", 10),
        Char("\n", 10),
        Char("\r", 10),
        Char("line", 13),
        Char("tab", 9),
        Char("{", '{'),
        Char("}", '}'),
        Char("\\", '\\'),
        // Special characters: Unicode and Windows-1252 substitute
        Wide("~", 160, 160),
        Wide("bullet", 8226, 149),
        Wide("ldblquote", 8220, 147),
        Wide("rdblquote", 8221, 148),
        Wide("lquote", 8216, 145),
        Wide("rquote", 8217, 146),
        Wide("endash", 8211, 150),
        Wide("emdash", 8212, 151),
        Wide("emspace", 8195, 32),
        Wide("enspace", 8194, 32),
        Wide("qmspace", 8197, 32),
        Wide("-", 173, 173),
        Wide("_", 8209, 45),
        Wide("zwnj", 8204, 0),
        Wide("zwj", 8205, 0),
        Wide("zwbo", 8204, 0),
        Wide("zwnbo", 8205, 0),
        // Special handlers
        Spec("bin", ipfnBin),
        Spec("'", ipfnHex),
        Spec("*", ipfnSkipDest),
        // Destinations
        Dest("upr", idestUpr),
        Dest("ud", idestUd),
        Dest("object", idestObject),
        Dest("objdata", idestObjData),
        Dest("result", idestObjResult),
        Dest("shppict", idestShpPict),
        Dest("nonshppict", idestNonShpPict),
        Dest("nesttableprops", idestNestedTableProps),
        Dest("author", idestAuthor),
        Dest("colortbl", idestColorTable),
        Dest("doccomm", idestDocComm),
        Dest("fonttbl", idestFontTable),
        Dest("footer", idestFooter),
        Dest("footerf", idestFooterF),
        Dest("footerl", idestFooterL),
        Dest("footerr", idestFooterR),
        Dest("footnote", idestNote),
        Dest("header", idestHeader),
        Dest("headerf", idestHeaderF),
        Dest("headerl", idestHeaderL),
        Dest("headerr", idestHeaderR),
        Dest("info", idestInfo),
        Dest("stylesheet", idestStyleSheet),
        Dest("title", idestTitle),
        Dest("pict", idestPict),
        Dest("bkmkstart", idestBmkStart),
        Dest("field", idestField),
        Dest("fldinst", idestFldInst),
        Dest("fldrslt", idestFldRslt),
        Dest("pn", idestPN),
        Dest("pntxta", idestPNTextAfter),
        Dest("pntxtb", idestPNTextBefore),
        Dest("listtable", idestListTable),
        Dest("list", idestList),
        Dest("listname", idestListName),
        Dest("listlevel", idestListLevel),
        Dest("leveltext", idestLevelText),
        Dest("levelnumbers", idestLevelNumbers),
        Dest("listoverridetable", idestLOTable),
        Dest("listoverride", idestLO),
        Dest("lfolevel", idestLOLevel),
        Dest("htmltag", idestHTMLTag),
        // Skipped with their group
        Dest("nonesttables", idestSkip),
        Dest("buptim", idestSkip),
        Dest("comment", idestSkip),
        Dest("creatim", idestSkip),
        Dest("ftncn", idestSkip),
        Dest("ftnsep", idestSkip),
        Dest("ftnsepc", idestSkip),
        Dest("keywords", idestSkip),
        Dest("operator", idestSkip),
        Dest("printim", idestSkip),
        Dest("private1", idestSkip),
        Dest("revtim", idestSkip),
        Dest("rxe", idestSkip),
        Dest("subject", idestSkip),
        Dest("tc", idestSkip),
        Dest("pntext", idestSkip),
        Dest("listtext", idestSkip),

        // Character properties
        Prop("protect", ipropProtect, 1, C),
        Fixed("unprotect", ipropProtect, 0, C),
        Prop("b", ipropBold, 1, C),
        Prop("i", ipropItalic, 1, C),
        Prop("strike", ipropStrike, 1, C),
        Prop("ul", ipropUnderline, 1, C),
        Fixed("ulnone", ipropUnderline, 0, C),
        Prop("ulth", ipropUnderlineType, 1, C),
        Prop("uldb", ipropUnderlineType, 2, C),
        Prop("uld", ipropUnderlineType, 3, C),
        Prop("ulthd", ipropUnderlineType, 4, C),
        Prop("uldash", ipropUnderlineType, 5, C),
        Prop("ulthdash", ipropUnderlineType, 6, C),
        Prop("ulldash", ipropUnderlineType, 7, C),
        Prop("ulthldash", ipropUnderlineType, 8, C),
        Prop("uldashd", ipropUnderlineType, 9, C),
        Prop("ulthdashd", ipropUnderlineType, 10, C),
        Prop("uldashdd", ipropUnderlineType, 11, C),
        Prop("ulthdashdd", ipropUnderlineType, 12, C),
        Prop("ulc", ipropUnderlineColor, 0, C),
        Fixed("ltrch", ipropTextBiDi, 1, C),
        Fixed("rtlch", ipropTextBiDi, 2, C),
        Prop("charscalex", ipropCharScaleX, 100, C),
        Prop("expndtw", ipropCharSpacing, 0, C),
        Fixed("nosupersub", ipropSScript, 0, C),
        Fixed("sub", ipropSScript, 1, C),
        Fixed("super", ipropSScript, 2, C),
        Prop("up", ipropVShiftUp, 6, C),
        Prop("dn", ipropVShiftDown, 6, C),
        Prop("caps", ipropAllCaps, 1, C),
        Prop("fs", ipropFontSize, 24, C),
        Prop("cf", ipropTextColor, 0, C),
        Prop("chcbpat", ipropTextBackColor, 0, C),
        Prop("highlight", ipropHighlight, 0, C),
        Prop("lang", ipropLanguage, 0, C),
        Prop("deflang", ipropDefLanguage),
        Prop("uc", ipropUC, 1, C),
        Prop("u", ipropU),
        Prop("plain", ipropPlain, 0, C),
        Prop("v", ipropHidden, 1, C),
        Prop("f", ipropF, 0, C),
        Prop("af", ipropAF, 0, C),
        Prop("fcharset", ipropFCharset, 0, C),
        Fixed("fnil", ipropFontFamily, 0),
        Fixed("froman", ipropFontFamily, 1),
        Fixed("fswiss", ipropFontFamily, 2),
        Fixed("fmodern", ipropFontFamily, 3),
        Fixed("fscript", ipropFontFamily, 4),
        Fixed("fdecor", ipropFontFamily, 5),
        Fixed("ftech", ipropFontFamily, 6),
        Fixed("fbidi", ipropFontFamily, 7),
        Prop("deff", ipropDefF),
        Prop("cs", ipropCS),
        Fixed("chbrdr", ipropCharBorderSide, 0),

        // Paragraph properties
        Prop("s", ipropS, 0, A),
        Prop("pard", ipropParD, 0, A),
        Prop("li", ipropLeftInd, 0, A),
        Prop("ri", ipropRightInd, 0, A),
        Prop("fi", ipropFirstInd, 0, A),
        Prop("sb", ipropSpaceBefore, 0, A),
        Prop("sa", ipropSpaceAfter, 0, A),
        Prop("sl", ipropSL, 240, A),
        Prop("slmult", ipropSLMult, 1, A),
        Prop("pagebb", ipropPageBreakBefore, 1, A),
        Fixed("ql", ipropJust, 0, A),
        Fixed("qr", ipropJust, 1, A),
        Fixed("qc", ipropJust, 2, A),
        Fixed("qj", ipropJust, 3, A),
        Fixed("qd", ipropJust, 4, A),
        Fixed("ltrpar", ipropParaBiDi, 1, A),
        Fixed("rtlpar", ipropParaBiDi, 2, A),
        Fixed("widctlpar", ipropParaWidowOrphanControl, 1, A),
        Fixed("nowidctlpar", ipropParaWidowOrphanControl, 2, A),
        Fixed("keep", ipropKeepLinesTogether, 1, A),
        Fixed("keepn", ipropKeepWithNext, 1, A),
        Prop("outlinelevel", ipropOutLineLevel, -1, A),
        Prop("cbpat", ipropParaColor, 0, A),
        Prop("cfpat", ipropParaFColor, 0, A),
        Prop("shading", ipropParaShading, 0, A),
        Prop("intbl", ipropInTbl, 0, A),
        Prop("itap", ipropItap, 1, A),
        Prop("ls", ipropLONumber, 1, A),
        Prop("ilvl", ipropLevel, 1, A),
        Prop("absnoovrlp", ipropNoTableEv, 0, A),
        Prop("tx", ipropTX, 0, A),
        Fixed("tqr", ipropTabAlign, 1, A),
        Fixed("tqc", ipropTabAlign, 2, A),
        Fixed("tqdec", ipropTabAlign, 3, A),
        Fixed("tldot", ipropTabLeader, 1, A),
        Fixed("tlmdot", ipropTabLeader, 2, A),
        Fixed("tlhyph", ipropTabLeader, 3, A),
        Fixed("tlul", ipropTabLeader, 4, A),
        Fixed("tlth", ipropTabLeader, 4, A),
        Fixed("tleq", ipropTabLeader, 5, A),
        Prop("jclisttab", ipropListTab, 0, A),

        // Borders
        Fixed("brdrl", ipropParaBorderSide, 0, A),
        Fixed("brdrt", ipropParaBorderSide, 1, A),
        Fixed("brdrr", ipropParaBorderSide, 2, A),
        Fixed("brdrb", ipropParaBorderSide, 3, A),
        Fixed("box", ipropParaBorderSide, 4, A),
        Fixed("trbrdrl", ipropTRBorderSide, 0, A),
        Fixed("trbrdrt", ipropTRBorderSide, 1, A),
        Fixed("trbrdrr", ipropTRBorderSide, 2, A),
        Fixed("trbrdrb", ipropTRBorderSide, 3, A),
        Fixed("trbrdrh", ipropBorderSideUnknown, 0, A),
        Fixed("trbrdrv", ipropBorderSideUnknown, 0, A),
        Fixed("clbrdrl", ipropCLBorderSide, 0, A),
        Fixed("clbrdrt", ipropCLBorderSide, 1, A),
        Fixed("clbrdrr", ipropCLBorderSide, 2, A),
        Fixed("clbrdrb", ipropCLBorderSide, 3, A),
        Fixed("brdrnone", ipropParaBorderType, 0, A),
        Fixed("brdrs", ipropParaBorderType, 1, A),
        Fixed("brdrth", ipropParaBorderType, 2, A),
        Fixed("brdrsh", ipropParaBorderType, 3, A),
        Fixed("brdrdb", ipropParaBorderType, 4, A),
        Fixed("brdrdot", ipropParaBorderType, 5, A),
        Fixed("brdrdash", ipropParaBorderType, 6, A),
        Fixed("brdrhair", ipropParaBorderType, 7, A),
        Fixed("brdrdashsm", ipropParaBorderType, 8, A),
        Fixed("brdrdashd", ipropParaBorderType, 9, A),
        Fixed("brdrdashdd", ipropParaBorderType, 10, A),
        Fixed("brdrtriple", ipropParaBorderType, 11, A),
        Fixed("brdrthtnsg", ipropParaBorderType, 12, A),
        Fixed("brdrtnthsg", ipropParaBorderType, 13, A),
        Fixed("brdrtnthtnsg", ipropParaBorderType, 14, A),
        Fixed("brdrthtnmg", ipropParaBorderType, 15, A),
        Fixed("brdrtnthmg", ipropParaBorderType, 16, A),
        Fixed("brdrtnthtnmg", ipropParaBorderType, 17, A),
        Fixed("brdrthtnlg", ipropParaBorderType, 18, A),
        Fixed("brdrtnthlg", ipropParaBorderType, 19, A),
        Fixed("brdrtnthtnlg", ipropParaBorderType, 20, A),
        Fixed("brdrwavy", ipropParaBorderType, 21, A),
        Fixed("brdrwavydb", ipropParaBorderType, 22, A),
        Fixed("brdrdashdotstr", ipropParaBorderType, 23, A),
        Fixed("brdremboss", ipropParaBorderType, 24, A),
        Fixed("brdrengrave", ipropParaBorderType, 25, A),
        Fixed("brdrinset", ipropParaBorderType, 26, A),
        Fixed("brdroutset", ipropParaBorderType, 27, A),
        Prop("brdrw", ipropParaBorderWidth, 1, A),
        Prop("brdrcf", ipropParaBorderColor, 0, A),
        Prop("brsp", ipropParaBorderSpace, 0, A),

        // Sections
        Prop("cols", ipropCols, 1),
        Prop("pgnx", ipropPgnX),
        Prop("pgny", ipropPgnY),
        Prop("headery", ipropHeaderY, 720),
        Prop("footery", ipropFooterY, 720),
        Prop("titlepg", ipropTitlePg, 1),
        Fixed("sbknone", ipropSbk, 0),
        Fixed("sbkcol", ipropSbk, 1),
        Fixed("sbkeven", ipropSbk, 2),
        Fixed("sbkodd", ipropSbk, 3),
        Fixed("sbkpage", ipropSbk, 4),
        Fixed("pgndec", ipropPgnFormat, 1),
        Fixed("pgnid", ipropPgnFormat, 2),
        Fixed("pgnlcltr", ipropPgnFormat, 3),
        Fixed("pgnucltr", ipropPgnFormat, 4),
        Fixed("pgnlcrm", ipropPgnFormat, 5),
        Fixed("pgnucrm", ipropPgnFormat, 6),
        Prop("sectd", ipropSectd),

        // The document
        Prop("paperw", ipropXaPage, 12240),
        Prop("paperh", ipropYaPage, 15840),
        Prop("margl", ipropXaLeft, 1800),
        Prop("margr", ipropXaRight, 1800),
        Prop("margt", ipropYaTop, 1440),
        Prop("margb", ipropYaBottom, 1440),
        Prop("pgnstart", ipropPgnStart, 1),
        Fixed("facingp", ipropFacingp, 1),
        Fixed("margmirror", ipropMirrorMargins, 1),
        Fixed("landscape", ipropLandscape, 1),
        Prop("viewscale", ipropViewScale, 100),
        Prop("viewzk", ipropViewZoomKind),
        Prop("widowctrl", ipropDefWidowOrphanControl, 1),
        Fixed("sftnrstcont", ipropFootNoteRestart, 0),
        Fixed("sftnrestart", ipropFootNoteRestart, 0),
        Fixed("sftnrstpg", ipropFootNoteRestart, 1),
        Fixed("sftnnar", ipropFootnoteNumbering, 0),
        Fixed("sftnnalc", ipropFootnoteNumbering, 1),
        Fixed("sftnnauc", ipropFootnoteNumbering, 2),
        Fixed("sftnnrlc", ipropFootnoteNumbering, 3),
        Fixed("sftnnruc", ipropFootnoteNumbering, 4),
        Fixed("saftnnar", ipropEndnoteNumbering, 0),
        Fixed("saftnnalc", ipropEndnoteNumbering, 1),
        Fixed("saftnnauc", ipropEndnoteNumbering, 2),
        Fixed("saftnnrlc", ipropEndnoteNumbering, 3),
        Fixed("saftnnruc", ipropEndnoteNumbering, 4),
        Prop("ansicpg", ipropAnsiCodePage),
        Prop("cpg", ipropAnsiCodePage),
        Prop("spltpgpar", ipropSpltPgPar),

        // Notes and page breaks
        Prop("chftn", ipropNoteCharacter),
        Prop("ftnalt", ipropThisIsEndnote),
        Prop("page", ipropPage),

        // Tables
        Prop("trowd", ipropTRowD),
        Fixed("row", ipropRowEnd, 0),
        Fixed("nestrow", ipropRowEnd, 1),
        Fixed("cell", ipropCellEnd, 0),
        Fixed("nestcell", ipropCellEnd, 1),
        Fixed("trql", ipropRowAlign, 0),
        Fixed("trqr", ipropRowAlign, 1),
        Fixed("trqc", ipropRowAlign, 2),
        Prop("trgaph", ipropTRGapH),
        Prop("trleft", ipropTRLeft),
        Prop("trrh", ipropTRRowHeight),
        Prop("trhdr", ipropTRHeader, 1),
        Prop("trkeep", ipropTRKeepTogether),
        Prop("trautofit", ipropTRAutoFit),
        Fixed("lastrow", ipropLastRow, 0),
        Prop("trpaddl", ipropTRPaddL),
        Prop("trpaddr", ipropTRPaddR),
        Prop("trpaddt", ipropTRPaddT),
        Prop("trpaddb", ipropTRPaddB),
        Prop("trpaddfl", ipropTRPaddFL),
        Prop("trpaddfr", ipropTRPaddFR),
        Prop("trpaddft", ipropTRPaddFT),
        Prop("trpaddfb", ipropTRPaddFB),
        Prop("trspdl", ipropTRSpdL),
        Prop("trspdr", ipropTRSpdR),
        Prop("trspdt", ipropTRSpdT),
        Prop("trspdb", ipropTRSpdB),
        Prop("trspdfl", ipropTRSpdFL),
        Prop("trspdfr", ipropTRSpdFR),
        Prop("trspdft", ipropTRSpdFT),
        Prop("trspdfb", ipropTRSpdFB),
        Prop("trwWidth", ipropTRwWidth),
        Prop("trftsWidth", ipropTRftsWidth),
        Fixed("clvmgf", ipropCLVMerge, 1),
        Fixed("clvmrg", ipropCLVMerge, 2),
        Fixed("clmgf", ipropCLHMerge, 1),
        Fixed("clmrg", ipropCLHMerge, 2),
        Fixed("cltxtbrl", ipropCLTextFlow, 1),
        Fixed("cltxbtlr", ipropCLTextFlow, 2),
        Prop("clwWidth", ipropCLwWidth),
        Prop("clftsWidth", ipropCLftsWidth),
        Prop("clcbpat", ipropCLColor),
        Prop("clcbpatraw", ipropCLColor),
        Prop("clcfpat", ipropCLFColor, 4278190080),
        Prop("clshdng", ipropCLShading),
        Fixed("clvertalt", ipropCLVertAl, 0),
        Fixed("clvertalb", ipropCLVertAl, 1),
        Fixed("clvertalc", ipropCLVertAl, 2),
        Prop("cellx", ipropCellX),
        Prop("foliancbw", ipropQXCellBestWidth),
        Prop("foliancbh", ipropQXCellBestHeight),
        Prop("foliantbw", ipropQXTableBestWidth),
        Prop("foliancbwtw", ipropQXCellBestWidthTw),
        Prop("foliancbhtw", ipropQXCellBestHeightTw),
        Prop("foliantbwtw", ipropQXTableBestWidthTw),

        // Other keywords
        Prop("pnseclvl", ipropPNSecLvl, 1),
        Prop("fromhtml", ipropFromHTML),
        Fixed("fromtext", ipropFromHTML, 1),
        Prop("htmlrtf", ipropHTML_RTF, 1),
        Prop("objattph", ipropObjAttph),

        // Style sheet entries
        Prop("ts", ipropTS),
        Prop("ds", ipropDS),
        Prop("sbasedon", ipropSBasedOn),
        Prop("slink", ipropSLink),
        Prop("snext", ipropSNext),
        Prop("additive", ipropAdditive),
        Prop("shidden", ipropSHidden),
        Prop("sqformat", ipropSQuickAccess),

        // The colour table
        Prop("red", ipropRed),
        Prop("green", ipropGreen),
        Prop("blue", ipropBlue),

        // Pictures
        Prop("picw", ipropPicW),
        Prop("pich", ipropPicH),
        Prop("picscalex", ipropPicScaleX, 100),
        Prop("picscaley", ipropPicScaleY, 100),
        Prop("picwgoal", ipropPicWGoal),
        Prop("pichgoal", ipropPicHGoal),
        Prop("wbmwidthbytes", ipropWBMWidthBytes),
        Prop("wbmbitspixel", ipropWBMBitsPixel, 1),
        Prop("wbmplanes", ipropWBMPlanes, 1),
        Fixed("emfblip", ipropPictureType, 0),
        Fixed("pngblip", ipropPictureType, 1),
        Fixed("jpegblip", ipropPictureType, 2),
        Fixed("macpict", ipropPictureType, 3),
        Fixed("pmmetafile", ipropPictureType, 4),
        Fixed("dibitmap", ipropPictureType, 6),
        Fixed("wbitmap", ipropPictureType, 7),
        Prop("picbmp", ipropPicBmp, 1),
        Prop("wmetafile", ipropMetafile, 1),

        // Objects
        Fixed("objemb", ipropObjType, 0),
        Fixed("objlink", ipropObjType, 1),
        Fixed("objautlink", ipropObjType, 2),
        Fixed("objsub", ipropObjType, 3),
        Fixed("objpub", ipropObjType, 4),
        Fixed("objicemb", ipropObjType, 5),
        Fixed("objhtml", ipropObjType, 6),
        Fixed("objocx", ipropObjType, 7),
        Prop("objw", ipropObjWidth),
        Prop("objh", ipropObjHeight),

        // Old-style numbering
        Prop("pnlvl", ipropPNLevel, 1),
        Fixed("pnlvlbody", ipropPNLevel, 10),
        Fixed("pnlvlblt", ipropPNLevel, 11),
        Prop("pnhang", ipropPNHanging, 1),
        Fixed("pndec", ipropPNType, 1),
        Fixed("pnlcltr", ipropPNType, 3),
        Fixed("pnucltr", ipropPNType, 4),
        Fixed("pnlcrm", ipropPNType, 5),
        Fixed("pnucrm", ipropPNType, 6),
        Prop("pnb", ipropPNBold, 1),
        Prop("pni", ipropPNItalic, 1),
        Prop("pnstrike", ipropPNStrike, 1),
        Prop("pnul", ipropPNUnderline, 1),
        Prop("pnuld", ipropPNUnderline, 1),
        Prop("pnuld", ipropPNUnderline, 1),
        Prop("pnuldb", ipropPNUnderline, 1),
        Prop("pnuldash", ipropPNUnderline, 1),
        Prop("pnuldashd", ipropPNUnderline, 1),
        Prop("pnuldashdd", ipropPNUnderline, 1),
        Prop("pnulhair", ipropPNUnderline, 1),
        Prop("pnulth", ipropPNUnderline, 1),
        Prop("pnulwave", ipropPNUnderline, 1),
        Prop("pnulw", ipropPNUnderline, 1),
        Fixed("pnulnone", ipropPNUnderline, 0),
        Prop("pncf", ipropPNColor),
        Prop("pnf", ipropPNF),
        Prop("pnfs", ipropPNFontSize),
        Prop("pnindent", ipropPNIndent),
        Prop("pnsp", ipropPNSp),
        Fixed("pnql", ipropPNAlign, 0),
        Fixed("pnqr", ipropPNAlign, 1),
        Fixed("pnqc", ipropPNAlign, 2),
        Prop("pnstart", ipropPNStart, 1),

        // Word 97 lists and overrides
        Prop("listid", ipropListId),
        Prop("listsimple", ipropListSimple, 1),
        Prop("levelstartat", ipropLevelStartAt, 1),
        Prop("levelnfc", ipropLevelNumberType),
        Prop("leveljc", ipropLevelJustify),
        Prop("levelindent", ipropLevelIndent),
        Prop("levelspace", ipropLevelSpace),
        Prop("levelold", ipropLevelOld, 1),
        Prop("levelfollow", ipropLevelFollow),
        Prop("levellegal", ipropLevelLegal, 1),
        Prop("levelnorestart", ipropLevelNoRestart, 1),
        Prop("listoverridecount", ipropLOCount),
        Prop("listoverridestartat", ipropLOStart, 1),
        Fixed("listoverrideformat", ipropLOFormat, 1),
    };
    // Byte order, case-sensitive, shorter first at a common prefix.
    std::stable_sort(t.begin(), t.end(), [](const TQXRTFsymbol& a, const TQXRTFsymbol& b) {
        // `string_view` compares characters as unsigned bytes, whatever the signedness of `char`,
        // so the order is the same on each platform: `b`, `bin`, `blue`, and symbols such as `'`
        // and `*` ahead of the letters. Equal keywords compare as neither less nor greater, and
        // the stable sort then keeps them in the order they were written, which decides the entry
        // that lookups return.
        return std::string_view(a.Keyword) < std::string_view(b.Keyword);
    });
    return t;
}

// The single ordered list that the index, the lookup and the public span all share. Positions are
// interchangeable between them because they refer to this one vector.
const std::vector<TQXRTFsymbol>& Table()
{
    // Built on the first call, which C++ guarantees to happen once even with concurrent callers.
    // Being a local static, it is also ready for code that runs during the initialization of other
    // globals. The vector is const and never grows, so references, spans and positions stay valid
    // until the program shuts down.
    static const std::vector<TQXRTFsymbol> table = MakeTable();
    return table;
}

/// FNV-1a: keywords are a few letters, for which it costs less than the general string hash.
std::uint32_t KeywordHash(std::string_view keyword)
{
    // The standard 32-bit FNV starting value, which is also the result for an empty keyword.
    std::uint32_t h = 2166136261u;
    // XOR comes before the multiplication, and the product wraps modulo 2^32, which is well
    // defined for unsigned integers. The cast to an unsigned byte keeps bytes from 128 up from
    // being sign-extended where `char` is signed. For `b` the result is 0xE70C2DE5.
    for (char c : keyword)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

/// The index of each keyword in the ordered table, the first of equal entries, by open addressing in a
/// power-of-two table at most a quarter full; -1 marks an empty slot. Every control word of a document
/// is looked up.
struct TKeywordIndex {
    // Holds positions in `Table()`, so it is valid only for that vector in that order. A negative
    // value ends a probe, which is why no slot may be cleared or refilled after construction.
    std::vector<int> Slots;
    // Slot count minus one. ANDing a hash with it gives a slot number in range without a division,
    // and it also wraps a probe from the last slot back to slot 0.
    std::uint32_t Mask = 0;

    // Fills the slots once from the ordered list; there is no later insertion or removal. The
    // probing here and in `Find` must stay in step: same hash, same mask, same step of one. If one
    // of them changed alone, keywords stored away from their first slot would be missed.
    TKeywordIndex()
    {
        // This call creates the list if it does not exist yet, so the order of first use by
        // callers does not matter.
        const auto& table = Table();
        // Doubling from 16 keeps the size a power of two, as the mask requires, and stops at four
        // or more slots per entry. Any count from 257 to 512 entries gives 2048 slots; a 513th
        // would raise it to 4096. The size thus follows the list without a constant to maintain,
        // and the minimum of 16 leaves empty slots even for an empty list.
        std::size_t size = 16;
        while (size < table.size() * 4)
            size *= 2;
        Slots.assign(size, -1);
        // With 2048 slots the mask is 2047, eleven one bits.
        Mask = std::uint32_t(size - 1);
        // Ascending order matters: among equal keywords the lowest position arrives first and
        // claims the slot.
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Continuing the example, `b` with hash 0xE70C2DE5 and mask 2047 starts at slot 1509.
            std::uint32_t at = KeywordHash(table[i].Keyword) & Mask;
            // Moves on only past slots taken by a different keyword. It stops at an empty slot or
            // at an equal keyword, and must stop because most slots remain empty.
            while (Slots[at] >= 0 && table[std::size_t(Slots[at])].Keyword != table[i].Keyword)
                at = (at + 1) & Mask;
            // An occupied slot at this point means the keyword is already indexed, so the later
            // duplicate is left out of the index. It still has its place in the ordered list.
            if (Slots[at] < 0)
                Slots[at] = int(i);
        }
    }

    // Returns the position in `Table()`, or -1 when the keyword is unknown. The match is exact:
    // `par` is found, `PAR` is not, and `fs24` is not either, because the parameter must be split
    // off first.
    int Find(std::string_view keyword) const
    {
        const auto& table = Table();
        // The loop needs no end condition of its own, since the guaranteed empty slots stop the
        // probe for an unknown keyword. As nothing is ever removed, the first empty slot proves
        // that the keyword is not further along.
        for (std::uint32_t at = KeywordHash(keyword) & Mask;; at = (at + 1) & Mask) {
            const int i = Slots[at];
            // The full text is compared because an unknown word can hash to a slot in use. One
            // return serves both outcomes: on an empty slot `i` is already the -1 that reports a
            // miss. The sign test must come first, or -1 would be used as a subscript.
            if (i < 0 || table[std::size_t(i)].Keyword == keyword)
                return i;
        }
    }
};

const TKeywordIndex& Index()
{
    // Created on the first lookup, with the same once-only guarantee as the list. Its constructor
    // finishes building the list before the index itself is complete, so at shutdown the index is
    // destroyed first and never outlives the entries it refers to.
    static const TKeywordIndex index;
    return index;
}

} // namespace

std::span<const TQXRTFsymbol> QXRTFKeywordTable()
{
    // The vector converts to a span, a pointer and a length, so no entries are copied. The caller
    // owns nothing and can't alter the entries through it.
    return Table();
}

// The result is a subscript into `QXRTFKeywordTable()`; check it for -1 before using it. The
// keyword is passed without its backslash and without a numeric parameter, and the view only has
// to stay valid during the call, since nothing of it is kept.
int QXRTFFindKeyword(fw::ByteView keyword)
{
    return Index().Find(keyword);
}

} // namespace folian
