#pragma once

// Small classes with one property of every kind, for the streaming tests.

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

#include <string>
#include <vector>

namespace fwtest {

FW_ENUM(TSampleAlign, std::uint8_t, saLeft, saRight, saCenter)
FW_ENUM(TSampleOption, std::uint8_t, soBold, soItalic, soUnderline, soStrike)
using TSampleOptions = fw::Set<TSampleOption>;

/// A nested object: four sides, all on by default.
class TSampleBorders : public fw::TPersistent {
    FW_CLASS(TSampleBorders, fw::TPersistent)

public:
    static void Publish(fw::Properties<TSampleBorders>& table);
    void Assign(const fw::TPersistent* source) override;

    bool Left = true;
    bool Right = true;
    bool Top = true;
    bool Bottom = true;
};

class TSampleTab : public fw::TCollectionItem {
    FW_CLASS(TSampleTab, fw::TCollectionItem)

public:
    using TCollectionItem::TCollectionItem;
    static void Publish(fw::Properties<TSampleTab>& table);
    void Assign(const fw::TPersistent* source) override;

    TSampleAlign Align = saLeft;
    fw::UnicodeString Leader;
    int Position() const { return FPosition; }
    void SetPosition(int value)
    {
        FPosition = value;
        ++SetterCalls;
    }
    int SetterCalls = 0;

private:
    int FPosition = 0;
};

/// A tab with one more property, for collections of several item classes.
class TSampleDecimalTab : public TSampleTab {
    FW_CLASS(TSampleDecimalTab, TSampleTab)

public:
    using TSampleTab::TSampleTab;
    static void Publish(fw::Properties<TSampleDecimalTab>& table);

    fw::UnicodeString Separator = u".";
};

/// A component with a property of every kind, its own binary and list properties, a reference to
/// another sample and, when it is the root being written, its owned components as children.
class TSample : public fw::TComponent {
    FW_CLASS(TSample, fw::TComponent)

public:
    explicit TSample(fw::TComponent* owner);
    static void Publish(fw::Properties<TSample>& table);

    int Count = 0;
    std::int16_t Width = 100;
    std::int64_t Big = 0;
    double Ratio = 0;
    float Scale = 1;
    bool Visible = true;
    TSampleAlign Align = saLeft;
    TSampleOptions Options{soBold};
    fw::UnicodeString Caption;
    fw::AnsiString Code;
    std::uint32_t Argb = 0xFF000000;
    std::int32_t Color = 0x1FFFFFFF;
    fw::UnicodeString Hint;
    bool StoreHint = false;
    int Level = 0;
    bool StoreLevel = false; ///< The stored-condition of Level, a field.
    int Secret = 0;
    TSampleBorders* Borders() const { return FBorders.get(); }
    TSampleBorders* Frame() const { return FFrame.get(); } ///< Null: a nested object that is not there.
    fw::TCollection* Tabs() const { return FTabs.get(); }
    TSample* Buddy() const { return FBuddy.Get(); }
    void SetBuddy(TSample* value);
    bool IsHintStored() const { return StoreHint; }

    fw::RawByteString Data; ///< Streamed as the binary property "Data".
    std::vector<int> Marks; ///< Streamed as the list property "Marks".
    int LoadedCalls = 0;
    bool WasLoadingInLoaded = false;

    void Loaded() override;
    void GetChildren(const fw::TGetChildProc& proc, fw::TComponent* root) override;
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

protected:
    void DefineProperties(fw::TFiler& filer) override;

private:
    fw::Owned<TSampleBorders> FBorders = fw::Make<TSampleBorders>();
    fw::Owned<TSampleBorders> FFrame;
    fw::Owned<fw::TCollection> FTabs = fw::Make<fw::TCollection>(fw::ClassOf<TSampleTab>());
    fw::Weak<TSample> FBuddy;
};

/// A tree of collections, for nesting.
class TSampleNode : public fw::TCollectionItem {
    FW_CLASS(TSampleNode, fw::TCollectionItem)

public:
    using TCollectionItem::TCollectionItem;
    static void Publish(fw::Properties<TSampleNode>& table);
    fw::TCollection* Nodes() const { return FNodes.get(); }

private:
    fw::Owned<fw::TCollection> FNodes = fw::Make<fw::TCollection>(fw::ClassOf<TSampleNode>());
};

class TSampleTree : public fw::TComponent {
    FW_CLASS(TSampleTree, fw::TComponent)

public:
    using TComponent::TComponent;
    static void Publish(fw::Properties<TSampleTree>& table);
    fw::TCollection* Nodes() const { return FNodes.get(); }

private:
    fw::Owned<fw::TCollection> FNodes = fw::Make<fw::TCollection>(fw::ClassOf<TSampleNode>());
};

/// Registers the sample classes with the class registry (once).
void RegisterSampleClasses();

// Building expected streams by hand: each helper gives the bytes of one piece.
std::string Name(std::string_view s); ///< a short string
std::string I8(int v); ///< tag 2 and the byte
std::string I16(int v); ///< tag 3 and two bytes
std::string I32(std::int32_t v); ///< tag 4 and four bytes
std::string Ident(std::string_view s); ///< tag 7 and the name
std::string Utf8(std::string_view s); ///< tag 20, count, bytes
std::string Wide(std::u16string_view s); ///< tag 18, count, units
std::string Binary(std::string_view s); ///< tag 10, count, bytes
std::string Tag(fw::TValueType t); ///< the tag alone
std::string Le32(std::uint32_t v); ///< four little-endian bytes

/// The whole content of a memory stream.
std::string Content(fw::TMemoryStream& stream);

} // namespace fwtest
