#pragma once

// Reports for the entries whose input a template brings (expressions, data queries): a template of a few
// lines over a provider is generated in a viewer, and the report is shown the whole way out. The dataset
// "Orders" (CustNo, Name, Price; the last of its three records Null) is what such templates run over.

#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"

#include "framework/data/fwMemDataSet.h"

#include <span>

namespace folian::fuzz {

inline fw::Owned<fw::TMemDataSet> OrdersDataSet()
{
    auto orders = fw::Make<fw::TMemDataSet>();
    orders->SetName(u"Orders");
    orders->AddField(u"CustNo", fw::ftInteger);
    orders->AddField(u"Name", fw::ftWideString);
    orders->AddField(u"Price", fw::ftFloat);
    orders->AppendRecord({5, u"Ann", 2.5});
    orders->AppendRecord({-1440, u"O'Brien {Name}", -0.005});
    orders->AppendRecord({fw::Variant::Null(), fw::Variant::Null(), fw::Variant::Null()});
    return orders;
}

/// The template `lines` (one paragraph each) over the main query `mainQuery` of `provider`, generated in a
/// viewer, formatted, painted, printed and saved; the saved RTF must load again. The generator's errors are
/// answers to bad input; after a bounded number of them it stops.
inline void GenerateAndShow(
    tabulon::TQXReportDataProvider& provider, fw::UnicodeView mainQuery, std::span<const fw::UnicodeString> lines)
{
    tabulon::QXReportStartup();
    fw::RawByteString rtf;
    {
        Window window;
        auto generator = fw::Make<tabulon::TQXReportGenerator>(nullptr);
        generator->SetDataProvider(&provider);
        int errors = 0;
        generator->OnError = [&](tabulon::TCustomQXReportGenerator*, tabulon::TQXReportGeneratorError, fw::UnicodeView,
                                 fw::TObject*, bool& proceed) { proceed = ++errors < 200; };
        tabulon::QXReportSetRootDataQuery(window.Viewer, mainQuery, false);
        for (const fw::UnicodeString& line : lines)
            window.Viewer->AddNL(line, 0, 0);
        generator->Execute(window.Viewer, false);
        window.FormatAndPaint();
        rtf = PrintAndSave(*window.Viewer);
    }
    ReadRTFBack(rtf);
}

} // namespace folian::fuzz
