#pragma once

// The item of a run of text in one text style.
//
//   fmxQXItem.Text.cpp

#include "items/fmxQXItem.h"

namespace folian {

/// A run of text. Its text is `ItemText`; its kind `StyleNo` is its text style (`QXDefaultTextStyleNo`:
/// the default text style of its paragraph style). The text may be empty only as a paragraph's
/// placeholder.
///
/// Subclasses carry extra data per run through the additional properties, which travel in the native
/// format as one string and keep two runs apart unless they are equal.
class TQXTextItemInfo : public TCustomQXItemInfo {
    FW_CLASS(TQXTextItemInfo, TCustomQXItemInfo)

public:
    using TCustomQXItemInfo::TCustomQXItemInfo;

    /// Text keeps fractional coordinates (`qxbpIntegerCoords` is false).
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    /// The hyperlink questions are answered by the actual text style.
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// An optional "+" with the quoted additional properties, a blank, and the quoted hint.
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;
    /// Reports a hyperlink click to a formatted document.
    void Execute(TCustomQXData* qxData) override;
    void MarkStylesInUse(TQXDeleteUnusedStylesData& data) override;
    void UpdateStyles(TQXDeleteUnusedStylesData& data) override;

    // --- Additional properties; none in this class.
    /// True when two adjacent runs may be joined.
    virtual bool AreAllAdditionalPropertiesEqual(const TQXTextItemInfo& /*item*/) const { return true; }
    virtual TQXUnicodeString GetAdditionalPropertiesAsString() const { return {}; }
    /// False for an invalid string.
    virtual bool ReadAdditionalPropertiesFromString(const TQXUnicodeString& /*s*/) { return true; }
};

} // namespace folian
