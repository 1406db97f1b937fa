/*
 * Fills test documents item by item and turns documents into lines of text that tests compare.
 * Para and Line only record how the next item starts; Item turns that into flags, appends the item
 * and goes back to continuing the line. Checkpoint and Tag change what is already there, so they
 * follow the item they mean. Describe and CheckpointChain read a document through its public
 * interface.
 */
#include "support/DocBuilder.h"

#include "items/fmxQXItem.Text.h"

#include <sstream>

namespace folian::testing {

namespace {

// Each UTF-16 unit from 128 up becomes one '?', so a surrogate pair gives two, and texts that
// differ only in such characters look equal.
std::string Narrow(const TQXUnicodeString& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

TestDocument::TestDocument()
    : Style(fw::Make<TQXStyle>(nullptr))
    , RootProperties(fw::Make<TQXDataRootProperties>(nullptr))
    , RootEvents(fw::Make<TQXDataRootEventsEx>(this, &Events))
{
    Flags = {qxflRoot};
    Events.QXData = this;
    Events.Style = Style.get();
    RootProperties->OwnerStyle = Style.get();
}

fw::Owned<TestDocument> MakeTestDocument()
{
    return fw::Make<TestDocument>();
}

DocBuilder& DocBuilder::Para(int paraNo)
{
    FNext = NewPara;
    FParaNo = paraNo;
    return *this;
}

DocBuilder& DocBuilder::Line()
{
    FNext = NewLine;
    return *this;
}

DocBuilder& DocBuilder::Text(const TQXUnicodeString& text, int styleNo)
{
    auto item = fw::Make<TQXTextItemInfo>(&FDoc);
    item->StyleNo = styleNo;
    return Item(std::move(item), text);
}

DocBuilder& DocBuilder::Item(fw::Owned<TCustomQXItemInfo> item, const TQXUnicodeString& name)
{
    item->ParaNo = FParaNo;
    item->ItemOptions.Exclude(qxioSameAsPrev);
    item->ItemOptions.Exclude(qxioBR);
    // The first item of a document gets neither flag, having nothing to continue. With
    // Para().Text(a).Text(b).Line().Text(c), a has neither, b has qxioSameAsPrev and c has qxioBR.
    if (FNext == Continue && FDoc.GetItemCount() > 0)
        item->ItemOptions.Include(qxioSameAsPrev);
    else if (FNext == NewLine && FDoc.GetItemCount() > 0)
        item->ItemOptions.Include(qxioBR);
    // Taken before the move below, which leaves item empty.
    FLast = item.get();
    FDoc.Items()->AddObject(name, std::move(item));
    FNext = Continue;
    return *this;
}

DocBuilder& DocBuilder::Checkpoint(const TQXUnicodeString& name, const TQXTag& tag)
{
    FDoc.InsertCheckpoint(FDoc.GetItemCount() - 1, tag, name, false);
    return *this;
}

DocBuilder& DocBuilder::Tag(const TQXTag& tag)
{
    // FLast is null until this builder has added an item, even when the document already holds
    // some.
    FLast->Tag = tag;
    return *this;
}

std::vector<std::string> Describe(TCustomQXData& doc)
{
    std::vector<std::string> lines;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        auto* item = doc.GetItem(i);
        std::ostringstream line;
        line << (item->GetSameAsPrev() ? "-"
                : item->GetBR()        ? "L"
                                       : "P")
             << item->ParaNo << ' ' << item->ClassName() << ' ' << item->StyleNo << " \"" << Narrow(item->ItemText)
             << '"';
        if (!item->Tag.empty())
            line << " tag=" << Narrow(item->Tag);
        if (!item->Hint.empty())
            line << " hint=" << Narrow(item->Hint);
        if (item->Checkpoint)
            line << " cp=" << Narrow(item->Checkpoint->Name);
        lines.push_back(line.str());
    }
    std::ostringstream tail;
    tail << "checkpoints " << doc.CPCount;
    if (doc.NotAddedCP)
        tail << " pending=" << Narrow(doc.NotAddedCP->Name);
    lines.push_back(tail.str());
    return lines;
}

// A broken link is reported as text in the chain, so a comparison with the expected names shows
// it.
std::vector<std::string> CheckpointChain(TCustomQXData& doc)
{
    std::vector<std::string> chain;
    TQXCPInfo* prev = nullptr;
    for (auto* cp = doc.FirstCP; cp; prev = cp, cp = cp->Next) {
        std::string entry = Narrow(cp->Name) + "@" + std::to_string(doc.GetItemNo(cp->ItemInfo));
        if (cp->Prev != prev)
            entry += " (bad back link)";
        if (!cp->ItemInfo || cp->ItemInfo->Checkpoint != cp)
            entry += " (not its item's)";
        chain.push_back(entry);
    }
    // prev is now the last record reached, or null for an empty chain, where LastCP must be null
    // too.
    if (doc.LastCP != prev)
        chain.push_back("(bad last)");
    return chain;
}

} // namespace folian::testing
