#pragma once

// Seven report helpers that make one printed document: a main document and a header and a footer for each
// of the three page kinds (normal, first page, even pages). Their style sheets share the main sheet's
// templates and options; the main document's viewer shows the headers and footers. `AssignToQXPrint` hands
// the lot to a print component.
//
// By index: 0 .. 2 the headers of the three kinds, 3 .. 5 the footers, 6 the main document.

#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwObject.h"

#include <array>

namespace folian {

class TQXPrint;
class TQXReportHelper;

using PQXReportHelper = fw::Owned<TQXReportHelper>*;

class TQXReportHelperWithHeaderFooters : public fw::TObject {
    FW_CLASS(TQXReportHelperWithHeaderFooters, fw::TObject)

public:
    TQXReportHelperWithHeaderFooters();
    ~TQXReportHelperWithHeaderFooters() override;

    static constexpr int GetHelperCount() { return 7; }
    TQXReportHelper* MainDoc() const { return FMain.get(); }
    TQXReportHelper* GetHeader(TQXHFType headerType) const;
    TQXReportHelper* GetFooter(TQXHFType footerType) const;
    /// The helper at `index` (see above); EListError outside 0 .. 6.
    TQXReportHelper* GetHelper(int index) const { return GetHelperPtr(index)->get(); }
    PQXReportHelper GetHelperPtr(int index) const;

    /// Empties all seven documents: one text and one paragraph style each, no list styles, margins of 5 and
    /// the page layout's defaults. With style templates, the main sheet keeps one template, "Normal", which
    /// the first text and paragraph style of every sheet follow.
    void Reset();
    /// `qxPrint` prints the main document with its page layout; of the headers and footers only those that
    /// are not empty, the others being cleared.
    void AssignToQXPrint(TQXPrint& qxPrint);

    /// The main document's setting; setting it sets all seven.
    bool UseStyleTemplates() const;
    void SetUseStyleTemplates(bool value);

protected:
    void Init() override;
    void Dispose() override;

private:
    static void InitHelper(fw::Owned<TQXReportHelper>& helper);

    std::array<fw::Owned<TQXReportHelper>, 3> FHeaders;
    std::array<fw::Owned<TQXReportHelper>, 3> FFooters;
    fw::Owned<TQXReportHelper> FMain;
};

} // namespace folian
