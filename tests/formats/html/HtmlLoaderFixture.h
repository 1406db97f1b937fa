#pragma once

// Pages loaded into a test document by the HTML loader, and a short text form of the result:
// paragraphs are separated by "|", lines inside a paragraph by "/", a list marker shows as "*", a picture
// as "#", a line as "-", a table as "[" rows "]" with cells split by "," and rows by ";".

#include "formats/html/fmxQXHtmlLoader.h"
#include "formats/html/fmxQXHtmlReadProps.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include <string>
#include <string_view>

namespace folian::testing {

inline std::string ShowItems(TCustomQXData& doc)
{
    std::string result;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        TCustomQXItemInfo* item = doc.GetItem(i);
        if (i > 0) {
            if (!item->GetSameAsPrev())
                result += item->GetBR() ? "/" : "|";
        }
        if (item->StyleNo == qxikListMarker)
            result += "*";
        else if (item->StyleNo == qxikPicture || item->StyleNo == qxikHotPicture)
            result += "#";
        else if (item->StyleNo == qxikBreak)
            result += "-";
        else if (auto* table = dynamic_cast<TQXTableItemInfo*>(item)) {
            result += "[";
            for (int r = 0; r < table->GetRowCount(); ++r) {
                if (r > 0)
                    result += ";";
                for (int c = 0; c < table->GetColCount(); ++c) {
                    if (c > 0)
                        result += ",";
                    if (TCustomQXData* cell = table->GetCells(r, c))
                        result += ShowItems(*cell);
                    else
                        result += "^";
                }
            }
            result += "]";
        } else
            result += fw::UnicodeToUtf8(doc.GetItemText(i));
    }
    return result;
}

/// A root document with HTML reading settings and a loader of its own.
struct HtmlDoc {
    fw::Owned<TestDocument> Doc = MakeTestDocument();
    fw::Owned<TQXHTMLReaderProperties> Props = fw::Make<TQXHTMLReaderProperties>();
    fw::Owned<TQXHTMLLoader> Loader = fw::Make<TQXHTMLLoader>(Props.get());

    HtmlDoc() { Doc->Flags = TQXFlags{qxflRoot}; }

    bool Load(std::string_view html, fw::UnicodeView basePath = u"")
    {
        fw::TByteViewStream stream(html);
        return Loader->LoadFromStream(stream, Doc.get(), false, basePath, false, 0);
    }

    bool Insert(std::string_view html, int& index)
    {
        fw::TByteViewStream stream(html);
        return Loader->InsertFromStreamEd(stream, Doc.get(), index, u"", false, 0);
    }

    std::string Show() { return ShowItems(*Doc); }
    TQXStyle& Style() { return *Doc->Style; }
    const TFontInfo& TextStyleOf(int itemNo) { return *Style().TextStyles()->Items(Doc->GetItem(itemNo)->StyleNo); }
    const TParaInfo& ParaStyleOf(int itemNo) { return *Style().ParaStyles()->Items(Doc->GetItem(itemNo)->ParaNo); }
};

/// The page of a body with that content.
inline std::string Page(std::string_view body, std::string_view head = {})
{
    return "<html><head>" + std::string(head) + "</head><body>" + std::string(body) + "</body></html>";
}

} // namespace folian::testing
