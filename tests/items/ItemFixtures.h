#pragma once

// Small items that show how the base item behaves under an override.

#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"

#include <string>
#include <vector>

namespace folian::testing {

/// A non-text item with no overrides.
class PlainItem : public TCustomQXItemInfo {
    FW_CLASS(PlainItem, TCustomQXItemInfo)

public:
    explicit PlainItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -100; }
};

/// A full-width item, which never takes a line break of its own.
class FullWidthItem : public TCustomQXItemInfo {
    FW_CLASS(FullWidthItem, TCustomQXItemInfo)

public:
    using TCustomQXItemInfo::TCustomQXItemInfo;
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        return prop == qxbpFullWidth || TCustomQXItemInfo::GetBoolValue(prop);
    }
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override
    {
        return prop != qxbpPrintToBMP && TCustomQXItemInfo::GetBoolValueEx(prop, style);
    }
};

/// Records what the extra-property setters receive and has an associated text style.
class RecordingItem : public TCustomQXItemInfo {
    FW_CLASS(RecordingItem, TCustomQXItemInfo)

public:
    explicit RecordingItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -101; }

    std::vector<std::string> Calls;
    int AssociatedTextStyle = -1;

    int GetAssociatedTextStyleNo() const override { return AssociatedTextStyle; }
    void SetAssociatedTextStyleNo(int value) override { AssociatedTextStyle = value; }
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override
    {
        // Colours are shown as the unsigned ARGB value they are.
        std::string shown
            = IsColorProperty(prop) ? std::to_string(static_cast<std::uint32_t>(value)) : std::to_string(value);
        Calls.push_back("int " + std::string(QXGetExtraItemPropertyName(prop)) + " " + shown);
        return true;
    }
    bool SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value) override
    {
        Calls.push_back("str " + std::string(QXGetExtraItemStrPropertyName(prop)) + " " + Narrow(value));
        return TCustomQXItemInfo::SetExtraStrProperty(prop, value);
    }
    bool SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value) override
    {
        Calls.push_back("custom " + std::string(name) + " " + Narrow(value));
        return true;
    }

    static std::string Narrow(const TQXUnicodeString& s) { return std::string(s.begin(), s.end()); }
};

/// A text item whose additional properties must read "ok".
class PropertyTextItem : public TQXTextItemInfo {
    FW_CLASS(PropertyTextItem, TQXTextItemInfo)

public:
    using TQXTextItemInfo::TQXTextItemInfo;

    std::vector<TQXUnicodeString> PropertiesRead;
    bool ReadAdditionalPropertiesFromString(const TQXUnicodeString& s) override
    {
        PropertiesRead.push_back(s);
        return s == u"ok";
    }
};

} // namespace folian::testing
