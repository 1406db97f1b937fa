/*
 * Implements the sample classes that the streaming tests write, read and edit, and the helpers
 * that build expected bytes by hand. Each Publish function fills a property table, which drives
 * both the streams and the access by name, so its names, order and defaults are part of what the
 * tests compare. TSample adds two properties through DefineProperties and reports its children
 * only when it is the root. The byte helpers build on each other: Tag, Name and Le32 give the
 * pieces from which the tagged values are put together.
 */
#include "Fixtures.h"

#include <bit>
#include <mutex>

namespace fwtest {

void TSampleBorders::Publish(fw::Properties<TSampleBorders>& table)
{
    // Each default must match the field's initialiser in the class. If Left started as false, a
    // value of true would be left out of the stream as the default and come back as false.
    table.Add("Left", &TSampleBorders::Left).Default(true);
    table.Add("Right", &TSampleBorders::Right).Default(true);
    table.Add("Top", &TSampleBorders::Top).Default(true);
    table.Add("Bottom", &TSampleBorders::Bottom).Default(true);
}

void TSampleBorders::Assign(const fw::TPersistent* source)
{
    // A null source or one of another class fails the cast and is left to the base class.
    if (auto* other = dynamic_cast<const TSampleBorders*>(source)) {
        Left = other->Left;
        Right = other->Right;
        Top = other->Top;
        Bottom = other->Bottom;
        return;
    }
    TPersistent::Assign(source);
}

void TSampleTab::Publish(fw::Properties<TSampleTab>& table)
{
    table.Add("Align", &TSampleTab::Align).Default(saLeft);
    // Goes through the setter, so SetterCalls shows whether streaming and edits by name really use
    // it.
    table.Add("Position", &TSampleTab::Position, &TSampleTab::SetPosition);
    table.Add("Leader", &TSampleTab::Leader);
}

void TSampleTab::Assign(const fw::TPersistent* source)
{
    if (auto* other = dynamic_cast<const TSampleTab*>(source)) {
        Align = other->Align;
        Leader = other->Leader;
        // Copies the field directly, so an assignment does not raise SetterCalls.
        FPosition = other->FPosition;
        return;
    }
    TCollectionItem::Assign(source);
}

void TSampleDecimalTab::Publish(fw::Properties<TSampleDecimalTab>& table)
{
    table.Add("Separator", &TSampleDecimalTab::Separator).Default(u".");
}

TSample::TSample(fw::TComponent* owner) : TComponent(owner) { }

void TSample::Publish(fw::Properties<TSample>& table)
{
    // The order matters: the tests expect Count straight after the inherited Name and Tag.
    table.Add("Count", &TSample::Count).Default(0);
    table.Add("Width", &TSample::Width).Default(100);
    table.Add("Big", &TSample::Big).Default(0);
    table.Add("Ratio", &TSample::Ratio).Default(0);
    table.Add("Scale", &TSample::Scale).Default(1);
    table.Add("Visible", &TSample::Visible).Default(true);
    table.Add("Align", &TSample::Align).Default(saLeft);
    table.Add("Options", &TSample::Options).Default({soBold});
    table.Add("Caption", &TSample::Caption);
    table.Add("Code", &TSample::Code);
    table.Add("Argb", &TSample::Argb).Default(0xFF000000);
    table.Add("Color", &TSample::Color).Default(0x1FFFFFFF).Idents("TColor");
    // Hint, Level and Secret cover the three kinds of stored-condition: a method, a field and a
    // constant.
    table.Add("Hint", &TSample::Hint).Stored(&TSample::IsHintStored);
    table.Add("Level", &TSample::Level).Stored(&TSample::StoreLevel);
    table.Add("Secret", &TSample::Secret).Stored(false);
    table.Add("Borders", &TSample::Borders);
    // The getter returns null because FFrame is never created, which gives the tests a path
    // through a missing object.
    table.Add("Frame", &TSample::Frame);
    table.Add("Tabs", &TSample::Tabs);
    table.Add("Buddy", &TSample::Buddy, &TSample::SetBuddy);
}

void TSample::SetBuddy(TSample* value)
{
    // The old buddy is released before the new one is registered. With the same buddy set again,
    // this removes and renews the one registration instead of adding a second.
    if (TSample* old = FBuddy.Get())
        old->RemoveFreeNotification(this);
    FBuddy = value;
    if (value)
        value->FreeNotification(this);
}

void TSample::Notification(fw::TComponent* component, fw::TOperation operation)
{
    // Without this the reference would outlast the buddy's removal. Removals of other components
    // leave it alone.
    if (operation == fw::opRemove && component == FBuddy.Get())
        FBuddy = nullptr;
    TComponent::Notification(component, operation);
}

void TSample::Loaded()
{
    // Taken before the base call, so it records the state on entry, whatever the base class then
    // changes.
    WasLoadingInLoaded = ComponentState().Has(fw::csLoading);
    TComponent::Loaded();
    ++LoadedCalls;
}

void TSample::GetChildren(const fw::TGetChildProc& proc, fw::TComponent* root)
{
    // A sample below the root reports no children, so components owned by it do not appear in the
    // root's stream.
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            proc(*Components(i));
}

void TSample::DefineProperties(fw::TFiler& filer)
{
    TComponent::DefineProperties(filer);
    // Both properties are defined on every call, and the last argument decides whether there is
    // anything to write. Reading Data takes all bytes from the current position to the end of the
    // stream.
    filer.DefineBinaryProperty(
        "Data", [this](fw::TStream& stream) { Data = stream.ReadBytes(stream.Size() - stream.Position()); },
        [this](fw::TStream& stream) { stream.WriteBytes(Data); }, !Data.empty());
    filer.DefineProperty(
        "Marks",
        [this](fw::TReader& reader) {
            // Cleared first, so reading into a used object replaces its marks and does not append
            // to them.
            Marks.clear();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                Marks.push_back(reader.ReadInteger());
            reader.ReadListEnd();
        },
        [this](fw::TWriter& writer) {
            writer.WriteListBegin();
            for (int mark : Marks)
                writer.WriteInteger(mark);
            writer.WriteListEnd();
        },
        !Marks.empty());
}

void TSampleNode::Publish(fw::Properties<TSampleNode>& table)
{
    table.Add("Nodes", &TSampleNode::Nodes);
}

void TSampleTree::Publish(fw::Properties<TSampleTree>& table)
{
    table.Add("Nodes", &TSampleTree::Nodes);
}

void RegisterSampleClasses()
{
    // Any test may call this, in any order. The flag keeps the registration to a single run.
    static std::once_flag once;
    std::call_once(once, [] {
        fw::RegisterClass<TSample>();
        fw::RegisterClass<TSampleTree>();
    });
}

std::string Name(std::string_view s)
{
    // The length is one byte, so s may have at most 255 characters. An empty name is a single zero
    // byte.
    return std::string(1, static_cast<char>(s.size())) + std::string(s);
}

std::string Le32(std::uint32_t v)
{
    std::string out;
    // Lowest byte first: 300 is 0x12C and gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i));
    return out;
}

std::string Tag(fw::TValueType t)
{
    return std::string(1, static_cast<char>(t));
}

std::string I8(int v)
{
    // Keeps only the low byte, so v must lie between -128 and 127.
    return Tag(fw::vaInt8) + std::string(1, static_cast<char>(v));
}

std::string I16(int v)
{
    // Made unsigned before it is split, so negative values give their two's complement bytes: -129
    // becomes FF7F and is stored as 7F FF.
    auto u = static_cast<std::uint16_t>(v);
    return Tag(fw::vaInt16) + static_cast<char>(u & 0xFF) + static_cast<char>(u >> 8);
}

std::string I32(std::int32_t v)
{
    return Tag(fw::vaInt32) + Le32(static_cast<std::uint32_t>(v));
}

std::string Ident(std::string_view s)
{
    return Tag(fw::vaIdent) + Name(s);
}

std::string Utf8(std::string_view s)
{
    // The count is in bytes, and s must already be UTF-8.
    return Tag(fw::vaUTF8String) + Le32(static_cast<std::uint32_t>(s.size())) + std::string(s);
}

std::string Wide(std::u16string_view s)
{
    std::string out = Tag(fw::vaWString) + Le32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s)
        out += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return out;
}

std::string Binary(std::string_view s)
{
    return Tag(fw::vaBinary) + Le32(static_cast<std::uint32_t>(s.size())) + std::string(s);
}

std::string Content(fw::TMemoryStream& stream)
{
    return std::string(stream.View());
}

} // namespace fwtest
