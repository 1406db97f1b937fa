#pragma once

// Short written forms of values and parsed items, so that a case of the expression tests is one line.

#include "report/data/fmxQXReportParser.h"

#include "framework/core/fwStrUtils.h"

#include <string>

namespace tabulon::testing {

/// "i32:3", "i64:3", "u16:3", "f:2.5", "s:abc", "b:true", "null", "none", "dt:45000".
inline std::string Describe(const fw::Variant& v)
{
    auto number = [&](const char* tag) { return tag + fw::UnicodeToUtf8(v.AsString()); };
    switch (v.Kind()) {
    case fw::vkUnassigned:
        return "none";
    case fw::vkNull:
        return "null";
    case fw::vkBoolean:
        return v.AsBoolean() ? "b:true" : "b:false";
    case fw::vkInt8:
        return number("i8:");
    case fw::vkInt16:
        return number("i16:");
    case fw::vkUInt16:
        return number("u16:");
    case fw::vkInt32:
        return number("i32:");
    case fw::vkInt64:
        return number("i64:");
    case fw::vkDouble:
        return number("f:");
    case fw::vkDateTime:
        return "dt:" + fw::UnicodeToUtf8(fw::FloatToStr(v.AsDouble()));
    case fw::vkText:
        return "s:" + fw::UnicodeToUtf8(v.AsString());
    default:
        return number("?:");
    }
}

/// The items of a parsed expression, blank-separated: literals as `Describe` writes them, variables by
/// name, operators by their sign ("neg" and "pos" for the prefix forms), built-in functions by the
/// enumeration's name without its prefix, "," for a separator and "fn:" with the stored name for a
/// custom function.
inline std::string Describe(const TQXExpressionItemList& list)
{
    static constexpr const char* signs[]
        = {"+", "-", "*", "/", "neg", "pos", "&", "|", "!", "=", "==", "<>", "!=", ">", "<", ">=", "<="};
    std::string out;
    for (int i = 0; i < list.Count(); ++i) {
        if (!out.empty())
            out += ' ';
        TQXParserItemType kind = list.ItemTypes(i);
        if (kind <= qxpitLessOrEqual)
            out += signs[kind];
        else if (kind == qxpitValue)
            out += Describe(list.ItemValues(i));
        else if (kind == qxpitVariable)
            out += fw::UnicodeToUtf8(list.ItemValues(i).AsString());
        else if (kind == qxpitArgSep)
            out += ',';
        else if (kind == qxpitFunction)
            out += "fn:" + fw::UnicodeToUtf8(list.ItemValues(i).AsString());
        else
            out += std::string(fw::EnumName(kind)).substr(5);
    }
    return out;
}

} // namespace tabulon::testing
