/*
 * Feeds small RTF documents to the reader and checks the character, paragraph, row, marker and
 * document properties that their keywords leave behind. Most tests go through a helper that probes
 * the reader at the first text event, while the properties in force for that text are still
 * current; the "x" in the samples is there to raise that event. Others read a whole document and
 * then look at the recorded text or at the reader's tables. Out-of-range values and keywords whose
 * object is missing must not make a read fail.
 */
#include "ReaderFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace folian {
namespace {

using test::RecordingReader;

/// Reads the RTF and answers `probe` of the reader at the first text event.
template <class T> T AtFirstText(const std::string& rtf, std::function<T(TQXRTFReader&)> probe)
{
    RecordingReader reader;
    // Value-initialized, so a document without text gives a zero result and is reported by the
    // check on `seen` below.
    T result{};
    bool seen = false;
    reader.AtText = [&] {
        if (!seen)
            result = probe(*reader.Reader);
        // Later text events must not replace the first answer, as the properties may have changed
        // by then.
        seen = true;
    };
    EXPECT_EQ(reader.Read(rtf), rtf_ec_OK) << rtf;
    EXPECT_TRUE(seen) << rtf;
    return result;
}

TEST(RTFPropertyKeywords, UnderlineKeywordsFixTheirType)
{
    struct Case {
        const char* keywords;
        bool underlined;
        TQXRTFUnderlineType type;
    };
    const Case cases[] = {
        {R"(\ul)", true, rtf_qxut_Normal},
        {R"(\uldb)", true, rtf_qxut_Double},
        {R"(\uldb1)", true, rtf_qxut_Double},
        {R"(\uldb99)", true, rtf_qxut_Double},
        {R"(\uldb0)", false, rtf_qxut_Normal},
        {R"(\uldb\ul0)", false, rtf_qxut_Double},
        {R"(\uldb\ulnone)", false, rtf_qxut_Double},
        {R"(\ulth)", true, rtf_qxut_Thick},
        {R"(\ulthdashdd)", true, rtf_qxut_ThickDashDotDotted},
        {R"(\uldb\ul)", true, rtf_qxut_Normal},
    };
    for (const Case& c : cases) {
        // The space before "x" ends the last keyword and is not part of the text.
        auto props = AtFirstText<std::pair<bool, TQXRTFUnderlineType>>(
            std::string(R"({\rtf1 )") + c.keywords + " x}", [](TQXRTFReader& r) {
                const TQXRTFCharProperties& p = *r.CurCharProps();
                return std::pair(p.StyleNormal.Has(fw::fsUnderline), p.UnderlineType);
            });
        EXPECT_EQ(props.first, c.underlined) << c.keywords;
        EXPECT_EQ(props.second, c.type) << c.keywords;
    }
}

TEST(RTFPropertyKeywords, ColoursBackgroundsAndHighlights)
{
    // The lone semicolon at the start is entry 0, so black is entry 1 and red is entry 2.
    const std::string table = R"({\rtf1{\colortbl;\red0\green0\blue0;\red255\green0\blue0;})";
    auto back = [&](const char* keywords) {
        return AtFirstText<fw::TAlphaColor>(
            table + keywords + " x}", [](TQXRTFReader& r) { return r.CurCharProps()->BackColor; });
    };
    EXPECT_EQ(back(R"(\chcbpat2)"), 0xFFFF0000u);
    EXPECT_EQ(back(R"(\chcbpat1)"), 0u); // black means no background
    EXPECT_EQ(back(R"(\chcbpat9)"), 0u); // no such entry
    // Highlight numbers come from a fixed palette, not from the colour table: 3 is cyan. The
    // highlight wins although \chcbpat2 follows it.
    EXPECT_EQ(back(R"(\highlight3\chcbpat2)"), 0xFF00FFFFu);
    EXPECT_EQ(back(R"(\highlight99)"), 0u);
    // Entry 7 doesn't exist, so \cf7 is ignored and the red of \cf2 stays.
    auto color = AtFirstText<fw::TAlphaColor>(
        table + R"(\cf2\cf7 x})", [](TQXRTFReader& r) { return r.CurCharProps()->Color; });
    EXPECT_EQ(color, 0xFFFF0000u);
    // Shading counts in hundredths of a percent, so 5000 mixes the black pattern colour and the
    // red background half and half: 255 / 2 gives 127, or 7F.
    auto para = AtFirstText<fw::TAlphaColor>(
        table + R"(\cbpat2\cfpat1\shading5000 x})", [](TQXRTFReader& r) { return r.CurParaProps()->Color; });
    EXPECT_EQ(para, 0xFF7F0000u);
}

TEST(RTFPropertyKeywords, RowAndCellDefinitions)
{
    auto row = [](const char* keywords, std::function<int(const TQXRTFRowProperties&)> probe) {
        return AtFirstText<int>(std::string(R"({\rtf1\trowd)") + keywords + " x}",
            [&](TQXRTFReader& r) { return probe(*r.CurRowProps()); });
    };
    // The sign of BestWidth carries the unit: positive is twips, negative is fiftieths of a
    // percent, so -2500 means 50%. The unit keyword may come before or after the number, and unit
    // 1, automatic, gives 0.
    auto width = [](const TQXRTFRowProperties& r) { return r.BestWidth; };
    EXPECT_EQ(row(R"(\trftsWidth2\trwWidth2500)", width), -2500);
    EXPECT_EQ(row(R"(\trwWidth2500\trftsWidth2)", width), -2500);
    EXPECT_EQ(row(R"(\trwWidth2500\trftsWidth3)", width), 2500);
    EXPECT_EQ(row(R"(\trwWidth2500\trftsWidth1)", width), 0);
    // A positive value is multiplied by 15, so 20 becomes 300; a negative one is kept as it is.
    EXPECT_EQ(row(R"(\foliantbw20)", width), 300);
    EXPECT_EQ(row(R"(\foliantbw-2500)", width), -2500);
    // A negative \trrh asks for an exact height. The reader stores the size and a flag apart, and
    // the probe joins them again to check both at once.
    EXPECT_EQ(
        row(R"(\trrh-400)", [](const TQXRTFRowProperties& r) { return r.HeightTw * (r.ExactHeight ? -1 : 1); }), -400);
    auto cells = [](const TQXRTFRowProperties& r) { return r.CellProps().Count(); };
    // Each \cellx closes a cell and opens the next, so three of them leave four entries, the last
    // still undefined. Cell keywords apply to the open entry, which is why they precede \cellx in
    // the samples below.
    EXPECT_EQ(row(R"(\cellx100\cellx200\cellx300)", cells), 4);
    auto firstCell = [](std::function<int(const TQXRTFCellProperties&)> probe) {
        // Captured by value, because the returned lambda outlives this call and its parameter.
        return [probe](const TQXRTFRowProperties& r) { return probe(*r.CellProps().Get(0)); };
    };
    // \clvmrg after \clvmgf must not turn the first cell of a merge into a continuing one.
    EXPECT_EQ(row(R"(\clvmgf\clvmrg\cellx100)", firstCell([](auto& c) { return int(c.VMerge); })), rtf_cm_First);
    EXPECT_EQ(row(R"(\foliancbw20\cellx100)", firstCell([](auto& c) { return c.BestWidth; })), 300);
    EXPECT_EQ(row(R"(\foliancbw-2500\cellx100)", firstCell([](auto& c) { return c.BestWidth; })), -2500);
    EXPECT_EQ(row(R"(\clftsWidth2\clwWidth1000\cellx100)", firstCell([](auto& c) { return c.BestWidth; })), -1000);
    // Packs the border type and width into one number. A width of 10 twips is 6350 EMU, at 635
    // each, which stays below 100000 and so can't run into the type; -1 means the side is missing.
    EXPECT_EQ(row(R"(\clbrdrb\brdrdb\brdrw10\cellx100)", firstCell([](auto& c) {
        const TQXRTFBorderSide* side = c.Border().FindSide(rtf_side_Bottom);
        return side ? side->BorderType * 100000 + side->WidthEMU : -1;
    })),
        rtf_brdr_Double * 100000 + 6350);
}

TEST(RTFPropertyKeywords, KeywordsWithoutTheirObjectAreIgnored)
{
    // "The last" font, list, level, override, style entry or cell does not exist in these documents.
    const char* documents[] = {
        R"({\rtf1\fcharset204\fnil x})",
        R"({\rtf1{\fonttbl\fcharset204\fswiss}x})",
        R"({\rtf1{\*\listtable\listid5\levelnfc3{\listtable{\list}}}x})",
        R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc3{\leveltext\'01x;}}}}{\*\listoverridetable\listid1)"
        R"({\listoverride{\lfolevel{\listlevel\levelnfc2}}}}x})",
        R"({\rtf1{\*\listoverridetable{\listoverride\listid9\ls1{\lfolevel\listoverridestartat\levelstartat4}}}\ls1 x})",
        R"({\rtf1{\stylesheet\sbasedon3\snext2\additive}x})",
        R"({\rtf1\trowd\row\clvmgf\clcbpat1\clbrdrt\brdrs\cellx100\foliancbw20 x})",
        R"({\rtf1{\object\objw100{\object\objh5}}x})",
        R"({\rtf1{\*\pn\pnlvl12\pnlvl0\pnlvl-3 x}{\*\pnseclvl12\pnucrm{\pntxta .}}{\*\pnseclvl0\pndec}x})",
        R"({\rtf1\viewzk7\levelfollow9\sbk9\qj12 x})",
    };
    for (const char* rtf : documents) {
        RecordingReader reader;
        EXPECT_EQ(reader.Read(rtf), rtf_ec_OK) << rtf;
        EXPECT_NE(reader.Text().find('x'), std::string::npos) << rtf;
        // The only full stop in these samples is numbering text inside \pntxta, which must not
        // leak into the body.
        EXPECT_EQ(reader.Text().find('.'), std::string::npos) << rtf;
    }
    RecordingReader reader;
    ASSERT_EQ(reader.Read(R"({\rtf1\viewzk7 x})"), rtf_ec_OK);
    EXPECT_EQ(reader.Reader->DocProps().ZoomKind, rtf_zk_None);
    // The same recorder reads a second document, so the first read must not stand in the way of
    // the next.
    ASSERT_EQ(reader.Read(R"({\rtf1\viewzk2 x})"), rtf_ec_OK);
    EXPECT_EQ(reader.Reader->DocProps().ZoomKind, rtf_zk_BestFit);
}

TEST(RTFPropertyKeywords, OldStyleNumberingAndSectionDefaults)
{
    // The defaults double as the answer for a paragraph without a marker: level 0 and not bold.
    struct Marker {
        int level = 0;
        int size = 0;
        bool bold = false;
        std::string after;
    };
    auto marker = [](const char* group) {
        return AtFirstText<Marker>(
            std::string(R"({\rtf1{\*\pnseclvl3\pnlcrm\pnb{\pntxta )ok.}})") + group + "x\\par}", [](TQXRTFReader& r) {
                Marker m;
                if (const TQXRTFMarkerProperties* pn = r.CurParaProps()->FindMarkerProps()) {
                    m.level = pn->Level;
                    m.size = pn->FontSize;
                    m.bold = pn->FontStyle.Has(fw::fsBold);
                    m.after = test::Utf8(pn->TextAfter);
                }
                return m;
            });
    };
    // \pnfs counts half points, and halves round to the even number: 25 is 12.5 and gives 12,
    // while 27 is 13.5 and gives 14.
    EXPECT_EQ(marker(R"({\*\pn\pnlvl2\pnfs25})").size, 12);
    EXPECT_EQ(marker(R"({\*\pn\pnlvl2\pnfs27})").size, 14);
    // The section's numbering defaults outlast their group and give the level its formatting.
    Marker fromDefault = marker(R"({\*\pn\pnlvl3})");
    EXPECT_EQ(fromDefault.level, 3);
    EXPECT_TRUE(fromDefault.bold);
    // \sectd drops the section's numbering defaults, so the same marker is no longer bold.
    EXPECT_FALSE(marker(R"(\sectd{\*\pn\pnlvl3})").bold);
    // Level 12 is out of range and is not taken over.
    EXPECT_EQ(marker(R"({\*\pn\pnlvl12})").level, 0);
}

TEST(RTFPropertyKeywords, FontsDefaultsAndPlain)
{
    auto fontIndex = [](const char* body) {
        return AtFirstText<std::int64_t>(
            std::string(R"({\rtf1\deff7{\fonttbl{\f3 A;}{\f7 B;}{\f9\fcharset300 C;}})") + body + "}",
            [](TQXRTFReader& r) { return r.CurCharProps()->FontIndex; });
    };
    // \f names a font by its number, but the property holds its place in the table: font 9 is the
    // third entry, index 2. The default, font 7, is index 1.
    EXPECT_EQ(fontIndex(R"(\f9 x)"), 2);
    EXPECT_EQ(fontIndex(R"(\f5 x)"), 1); // missing: the default font
    EXPECT_EQ(fontIndex(R"(\f3\plain x)"), 1);
    RecordingReader reader;
    ASSERT_EQ(reader.Read(R"({\rtf1{\fonttbl{\f9\fcharset300 C;}}x})"), rtf_ec_OK);
    // 300 doesn't fit in a byte, and the table holds 77 for it.
    EXPECT_EQ(reader.Reader->FontTable().Get(0)->Charset, 77);

    auto skip = AtFirstText<int>(R"({\rtf1\uc3\b\plain x})", [](TQXRTFReader& r) {
        return r.CurCharProps()->SkipAnsiCount * 10 + int(r.CurCharProps()->StyleNormal.Has(fw::fsBold));
    });
    EXPECT_EQ(skip, 30);
    // \pagebb takes no notice of its number: even with 0 it sets the page break.
    auto pageBreak
        = AtFirstText<bool>(R"({\rtf1\pagebb0 x})", [](TQXRTFReader& r) { return r.CurParaProps()->PageBreakBefore; });
    EXPECT_TRUE(pageBreak);
}

} // namespace
} // namespace folian
