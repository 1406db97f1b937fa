#pragma once

// A small element tree for the selector and cascade tests: elements with a name, id, classes and
// attributes, and the stack of open elements around the one being styled.

#include "formats/html/fmxQXCSSReader.h"
#include "formats/html/fmxQXHtmlTypes.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace folian::testing {

/// An element: `TestTag(u"p", u"id=x class=c", 2)` is the third child of its parent.
class TestTag : public TCustomQXTagInfo {
public:
    explicit TestTag(fw::UnicodeView name,
        std::initializer_list<std::pair<fw::UnicodeView, fw::UnicodeView>> attributes = {}, int indexInParent = 0)
    {
        FTagName = name;
        FIndexInParent = indexInParent;
        FAttributes = fw::Make<TQXStringList>();
        for (const auto& [attribute, value] : attributes) {
            TQXUnicodeString line(attribute);
            line += u'=';
            line += value;
            FAttributes->Add(line);
            if (attribute == u"id")
                FID = value;
            if (attribute == u"class") {
                FClasses = fw::Make<TQXStringList>();
                FClasses->ExtractFrom(QXAnsiCharSet(" "), {}, value, {});
            }
        }
    }
};

/// The open elements, root first; `Push` returns the element for chaining tests.
class TestStack : public TCustomQXTagInfoStack {
public:
    int Count() const override { return static_cast<int>(FItems.size()); }
    const TCustomQXTagInfo* Items(int index) const override { return FItems[static_cast<std::size_t>(index)].get(); }
    void Push(fw::Owned<TestTag> tag) { FItems.push_back(std::move(tag)); }

private:
    std::vector<fw::Owned<TestTag>> FItems;
};

/// A host whose media queries pass for "screen" and "all" (and for none), and that records imports.
class TestHost : public IQXCSSHost {
public:
    bool CheckMediaQueries(std::span<const TQXUnicodeString> queries) override
    {
        if (queries.empty())
            return true;
        for (const auto& query : queries)
            if (CheckOne(query))
                return true;
        return false;
    }
    bool CheckMediaQueriesStr(fw::UnicodeView queries) override
    {
        Checked.emplace_back(queries);
        std::vector<TQXUnicodeString> parts;
        QXCSSSplit(queries, u",", u"(", parts);
        return CheckMediaQueries(parts);
    }
    void LoadExternalCSS(fw::UnicodeView fileName, std::uint32_t) override { Imported.emplace_back(fileName); }

    std::vector<TQXUnicodeString> Imported;
    std::vector<TQXUnicodeString> Checked;

private:
    static bool CheckOne(fw::UnicodeView query)
    {
        std::vector<TQXUnicodeString> words;
        QXCSSSplit(query, u" ", u"(", words);
        return words.empty() || words[0] == u"screen" || words[0] == u"all" || words[0].starts_with(u"(");
    }
};

} // namespace folian::testing
