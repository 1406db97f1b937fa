/*
 * Checks component streaming in both directions against byte strings put together by hand. One
 * sample tree and the bytes it must give serve as the reference: Write turns a component into
 * bytes, Read turns bytes into a fresh root, and the tests compare either side. A stream here is
 * the signature, then a record: class name, component name, named entries up to a zero byte, and
 * child records up to another zero byte. Tests of malformed input put one entry between a short
 * head and tail and read it with or without an error handler. The sample classes have to be
 * registered before a read meets child records of those classes.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <bit>

using namespace fwtest;

namespace {

// Gives the tag and then the value's eight bytes, lowest first. 5000000000 is 0x12A05F200, so the
// bytes after the tag are 00 F2 05 2A 01 00 00 00.
std::string Int64Bytes(std::int64_t v)
{
    std::string out = Tag(fw::vaInt64);
    // The shift works on the unsigned value, so a negative number is taken as its two's complement
    // bits; the cast to char then keeps the lowest eight of them.
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i));
    return out;
}

// Writes the bit pattern of the double rather than its digits, lowest byte first. 0.5 has the
// pattern 0x3FE0000000000000, which gives six zero bytes, then E0, then 3F.
std::string DoubleBytes(double v)
{
    std::string out = Tag(fw::vaDouble);
    auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(bits >> (8 * i));
    return out;
}

// Has a class reference like any other component but cannot be instantiated because of its pure
// virtual method. UnknownClassesFailOrComeFromTheHandler hands it to the reader to see how a class
// that cannot be made is reported.
class TAbstractPart : public fw::TComponent {
    FW_CLASS(TAbstractPart, fw::TComponent)

public:
    using TComponent::TComponent;
    virtual void Draw() = 0;
};

// Each item of a collection opens with vaList, so a vaNull right after the collection tag means
// that there are no items.
std::string EmptyCollection()
{
    return Tag(fw::vaCollection) + Tag(fw::vaNull);
}

/// A root with every kind of property set away from its default, and two children, the first of
/// which refers forward to the second.
struct SampleDocument {
    fw::Owned<TSample> Root = fw::Make<TSample>(nullptr);
    // Child and Other are plain pointers to components that Root owns; they are valid as long as
    // Root is.
    TSample* Child = nullptr;
    TSample* Other = nullptr;

    SampleDocument()
    {
        Root->SetName(u"Root");
        // The integers differ in size so that different encodings are needed: 5 is written in 8
        // bits, 300 in 16 bits, and 5000000000, which is beyond 32 bits, as an Int64.
        Root->Count = 5;
        Root->Width = 300;
        Root->Big = 5000000000;
        Root->Ratio = 0.5;
        Root->Visible = false;
        Root->Align = saCenter;
        Root->Options = {soItalic, soStrike};
        Root->Caption = u"H\u00e9";
        Root->Code = "abc";
        // Above the signed 32-bit range. The stream holds the same 32 bits as a signed number,
        // here -15654349, and reading has to give the unsigned value back.
        Root->Argb = 0xFF112233;
        // A value with a known colour name: it is written as the identifier clRed, not as a
        // number.
        Root->Color = 0x0000FF;
        // Hint is written only while this is true. The flag itself has no entry in the stream, so
        // a reader does not get it back.
        Root->StoreHint = true;
        Root->Hint = u"tip";
        // Never stored: SampleBytes has no entry for it, and a root read from those bytes has 0
        // here.
        Root->Secret = 7;
        // Right is left alone on purpose of the comparison: the stream must name the two changed
        // sides by their dotted paths and say nothing of the others.
        Root->Borders()->Left = false;
        Root->Borders()->Bottom = false;
        auto* tab = static_cast<TSampleTab*>(Root->Tabs()->Add());
        tab->Align = saRight;
        tab->SetPosition(10);
        tab->Leader = u".";
        static_cast<TSampleTab*>(Root->Tabs()->Add())->SetPosition(20);
        // The length is given because the data begins with a zero byte; without it the string
        // would be taken as a C string and end up empty.
        Root->Data = std::string("\x00\x01\xFF", 3);
        Root->Marks = {1, 300};
        Child = fw::MakeComponent<TSample>(*Root);
        Child->SetName(u"Child");
        Child->Count = 1;
        Other = fw::MakeComponent<TSample>(*Root);
        Other->SetName(u"Other");
        // The root's reference points to its first child and that child's to the second, so in
        // stream order both names appear before the component they refer to has been read.
        Root->SetBuddy(Child);
        Child->SetBuddy(Other);
    }
};

/// The stream of SampleDocument, written out by hand.
std::string SampleBytes()
{
    // The entries stand in the order in which the writer must give them, since the comparison is
    // byte for byte. Properties at their default, such as Scale, and those that are not stored
    // have no entry. The vaNull that closes the record ends the entries; the children follow it
    // directly.
    std::string rootRecord = Name("TSample") + Name("Root") //
        + Name("Count") + I8(5) //
        + Name("Width") + I16(300) //
        + Name("Big") + Int64Bytes(5000000000) //
        + Name("Ratio") + DoubleBytes(0.5) //
        + Name("Visible") + Tag(fw::vaFalse) //
        + Name("Align") + Ident("saCenter") //
        + Name("Options") + Tag(fw::vaSet) + Name("soItalic") + Name("soStrike") + Name("") //
        + Name("Caption") + Utf8("H\xC3\xA9") //
        + Name("Code") + Tag(fw::vaString) + Name("abc") //
        + Name("Argb") + I32(static_cast<std::int32_t>(0xFF112233)) //
        + Name("Color") + Ident("clRed") //
        + Name("Hint") + Utf8("tip") //
        + Name("Borders.Left") + Tag(fw::vaFalse) //
        + Name("Borders.Bottom") + Tag(fw::vaFalse) //
        + Name("Tabs") + Tag(fw::vaCollection) //
        + Tag(fw::vaList) + Name("Align") + Ident("saRight") + Name("Position") + I8(10) + Name("Leader") + Utf8(".")
        + Tag(fw::vaNull) //
        + Tag(fw::vaList) + Name("Position") + I8(20) + Tag(fw::vaNull) //
        + Tag(fw::vaNull) //
        + Name("Buddy") + Ident("Child") //
        + Name("Data") + Binary(std::string("\x00\x01\xFF", 3)) //
        + Name("Marks") + Tag(fw::vaList) + I8(1) + I16(300) + Tag(fw::vaNull) //
        + Tag(fw::vaNull);
    // An empty collection is still written: reading it empties the collection.
    std::string children = Name("TSample") + Name("Child") + Name("Count") + I8(1) + Name("Tabs") + EmptyCollection()
        + Name("Buddy") + Ident("Other") + Tag(fw::vaNull) + Tag(fw::vaNull) //
        + Name("TSample") + Name("Other") + Name("Tabs") + EmptyCollection() + Tag(fw::vaNull) + Tag(fw::vaNull) //
        + Tag(fw::vaNull);
    // The signature stands once, in front of the root. Child records carry none, and each child
    // closes with two zero bytes, one for its entries and one for its own empty child list; the
    // last byte of the stream ends the root's child list.
    return "TPF0" + rootRecord + children;
}

// Works on a stream of its own, so the result holds exactly what this one call wrote, from the
// signature on.
std::string Write(fw::TComponent& root)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteRootComponent(root);
    return Content(stream);
}

/// Reads the bytes into a new root sample.
fw::Owned<TSample> Read(const std::string& bytes, fw::TReader::TReaderErrorEvent onError = nullptr)
{
    // The child records name their class as text, and the reader can only make a child whose class
    // it finds under that name.
    RegisterSampleClasses();
    auto root = fw::Make<TSample>(nullptr);
    fw::TByteViewStream stream(bytes);
    fw::TReader reader(stream);
    reader.OnError = onError;
    reader.ReadRootComponent(*root);
    return root;
}

/// The error handler of a reader that passes over entries it does not know, and nothing else.
void SkipUnknown(fw::TReader&, fw::UnicodeView message, bool& handled)
{
    // Tells errors apart by the message text, so it depends on the wording that the reader uses
    // for unknown names. Assigning the result also sets handled to false for other errors, which
    // then still fail the read.
    handled = message.find(u"does not exist") != fw::UnicodeView::npos;
}

} // namespace

TEST(ComponentStream, WritesTheBytesOfEveryKindOfProperty)
{
    SampleDocument doc;
    EXPECT_EQ(Write(*doc.Root), SampleBytes());
}

TEST(ComponentStream, ReadsBackEqualWithChildrenAndReferences)
{
    auto root = Read(SampleBytes());
    EXPECT_EQ(root->Count, 5);
    EXPECT_EQ(root->Width, 300);
    EXPECT_EQ(root->Big, 5000000000);
    EXPECT_EQ(root->Ratio, 0.5);
    // Scale was at its default and so not in the stream; the new root has the value from its own
    // construction.
    EXPECT_EQ(root->Scale, 1.0f);
    EXPECT_FALSE(root->Visible);
    EXPECT_EQ(root->Align, saCenter);
    EXPECT_EQ(root->Options, (TSampleOptions{soItalic, soStrike}));
    EXPECT_EQ(root->Caption, u"H\u00e9");
    EXPECT_EQ(root->Code, "abc");
    EXPECT_EQ(root->Argb, 0xFF112233u);
    EXPECT_EQ(root->Color, 0x0000FF);
    EXPECT_EQ(root->Secret, 0);
    EXPECT_FALSE(root->Borders()->Left);
    EXPECT_TRUE(root->Borders()->Right);
    EXPECT_FALSE(root->Borders()->Bottom);
    ASSERT_EQ(root->Tabs()->Count(), 2);
    auto* tab = fw::ItemAs<TSampleTab>(*root->Tabs(), 0);
    EXPECT_EQ(tab->Align, saRight);
    EXPECT_EQ(tab->Position(), 10);
    // One call for one entry shows that the position was neither stored behind the setter's back
    // nor set twice.
    EXPECT_EQ(tab->SetterCalls, 1); // through the setter
    EXPECT_EQ(tab->Leader, u".");
    EXPECT_EQ(fw::ItemAs<TSampleTab>(*root->Tabs(), 1)->Position(), 20);
    EXPECT_EQ(root->Data, std::string("\x00\x01\xFF", 3));
    EXPECT_EQ(root->Marks, (std::vector<int>{1, 300}));

    // The children were made, owned by the root, and the forward reference was resolved after loading.
    ASSERT_EQ(root->ComponentCount(), 2);
    // Looked up in lower case although the component is named Child: component names are found
    // without regard to case.
    auto* child = dynamic_cast<TSample*>(root->FindComponent(u"child"));
    auto* other = dynamic_cast<TSample*>(root->FindComponent(u"Other"));
    ASSERT_TRUE(child && other);
    EXPECT_EQ(child->Count, 1);
    EXPECT_EQ(root->Buddy(), child);
    EXPECT_EQ(child->Buddy(), other);
    // The order at the end of a load: Loaded runs once for each component while csLoading is still
    // set, and the loading and reading states are cleared after that.
    for (TSample* s : {root.get(), child, other}) {
        EXPECT_EQ(s->LoadedCalls, 1);
        EXPECT_TRUE(s->WasLoadingInLoaded);
        EXPECT_FALSE(s->ComponentState().Has(fw::csLoading));
        EXPECT_FALSE(s->ComponentState().Has(fw::csReading));
    }

    // What was read writes the same bytes again (the root's name is the caller's).
    root->SetName(u"Root");
    // The flag did not come with the stream. Without it the hint that was read would be left out
    // and the bytes would differ.
    root->StoreHint = true;
    EXPECT_EQ(Write(*root), SampleBytes());
}

// The second read goes into a root that already has Child and Other. Records are matched to
// existing children by name, so the count stays 2 and the pointer taken before stays valid.
TEST(ComponentStream, ReadingAgainReusesTheChildrenOfTheSameName)
{
    auto root = Read(SampleBytes());
    auto* child = root->FindComponent(u"Child");
    const std::string bytes = SampleBytes();
    fw::TByteViewStream stream(bytes);
    fw::TReader reader(stream);
    // A value that is not in the stream, so finding 1 afterwards proves that the entry was applied
    // to the existing child.
    static_cast<TSample*>(child)->Count = 99;
    reader.ReadRootComponent(*root);
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->FindComponent(u"Child"), child);
    EXPECT_EQ(static_cast<TSample*>(child)->Count, 1);
}

// Goes through the lengths from 0 to one byte short of the whole, so even a missing final zero
// byte must be noticed. SkipUnknown must make no difference, because running out of data is not an
// unknown name.
TEST(ComponentStream, EveryTruncationIsAReadError)
{
    const std::string bytes = SampleBytes();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::string prefix = bytes.substr(0, length);
        EXPECT_THROW(Read(prefix), fw::EReadError) << "prefix of " << length << " bytes";
        EXPECT_THROW(Read(prefix, SkipUnknown), fw::EReadError) << "prefix of " << length << " bytes, handled";
    }
}

TEST(ComponentStream, DamagedBytesReadOrFailCleanly)
{
    // Every byte in turn replaced by values that change tags, lengths and names; under the sanitizers
    // this shows that no damage makes the reader touch memory it should not.
    const std::string bytes = SampleBytes();
    // Starts behind the four signature bytes, since a changed signature is refused before any
    // record is looked at.
    for (std::size_t i = 4; i < bytes.size(); ++i)
        for (unsigned char value : {0x00, 0x01, 0x07, 0x0E, 0x12, 0x7F, 0xFF}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(value);
            for (bool handled : {false, true}) {
                try {
                    // Either outcome is accepted, a finished read or a framework exception. An
                    // exception of another type is not caught here and fails the test.
                    Read(damaged, handled ? fw::TReader::TReaderErrorEvent(SkipUnknown) : nullptr);
                } catch (const fw::Exception&) {
                }
            }
        }
}

TEST(ComponentStream, AFailedReadLeavesNoHalfReadChildAndNoLoadingState)
{
    const std::string bytes = SampleBytes();
    // The three bytes dropped are the end of Other's entries, the end of Other's child list and
    // the end of the root's child list. Child lies wholly before the cut.
    std::string cut = bytes.substr(0, bytes.size() - 3); // the second child's entries never end
    RegisterSampleClasses();
    auto root = fw::Make<TSample>(nullptr);
    fw::TByteViewStream stream(cut);
    fw::TReader reader(stream);
    EXPECT_THROW(reader.ReadRootComponent(*root), fw::EReadError);
    EXPECT_EQ(root->ComponentCount(), 1); // the first child was read whole
    EXPECT_FALSE(root->ComponentState().Has(fw::csLoading));
    // Loaded must not run on a tree that is incomplete, even though the loading state is taken
    // back.
    EXPECT_EQ(root->LoadedCalls, 0);
}

TEST(ComponentStream, AbsurdCountsAndLengthsFailBeforeAllocating)
{
    const std::string head = std::string("TPF0") + Name("TSample") + Name("");
    // Lengths that the rest of the stream cannot satisfy. They sit near the limits of 32-bit
    // arithmetic: 0x40000000 wide characters of two bytes, for example, are 2147483648 bytes, one
    // more than a signed 32-bit number can hold.
    const std::string cases[] = {
        Name("Data") + Tag(fw::vaBinary) + Le32(0x7FFFFFFF),
        Name("Data") + Tag(fw::vaBinary) + Le32(0xFFFFFFFF), // negative
        Name("Caption") + Tag(fw::vaWString) + Le32(0x40000000),
        Name("Caption") + Tag(fw::vaUTF8String) + Le32(0x7FFFFFF0),
        Name("Code") + Tag(fw::vaLString) + Le32(0x7FFFFFF0),
        Name("Bogus") + Tag(fw::vaWString) + Le32(0x7FFFFFFF), // skipped values are checked too
        Name("Bogus") + Tag(fw::vaString) + std::string(1, '\xFF'),
    };
    for (const std::string& entry : cases) {
        // Eight bytes follow the length, so the stream is not yet at its end when the length has
        // been read; the claim has to be held against what is left.
        EXPECT_THROW(Read(head + entry + std::string(8, '\0')), fw::EReadError);
        EXPECT_THROW(Read(head + entry + std::string(8, '\0'), SkipUnknown), fw::EReadError);
    }
}

TEST(ComponentStream, DeepNestingFailsCleanly)
{
    const std::string head = std::string("TPF0") + Name("TSample") + Name("");
    // An unknown entry whose value is a list of lists of lists ...
    std::string lists = head + Name("Bogus") + std::string(100000, static_cast<char>(fw::vaList));
    // The handler is needed to get into the value at all. Without it the unknown name would
    // already end the read, and the nesting would never be met.
    EXPECT_THROW(Read(lists, SkipUnknown), fw::EReadError);

    // ... and a tree of collections, read for real.
    std::string trees = "TPF0" + Name("TSampleTree") + Name("");
    for (int i = 0; i < 5000; ++i)
        trees += Name("Nodes") + Tag(fw::vaCollection) + Tag(fw::vaList);
    // Here the reader is given no root and makes one from the class name in the stream, so
    // TSampleTree has to be registered first.
    RegisterSampleClasses();
    fw::TByteViewStream stream(trees);
    fw::TReader reader(stream);
    EXPECT_THROW(reader.ReadRootComponent(), fw::EReadError);

    // A moderate depth reads.
    std::string shallow = "TPF0" + Name("TSampleTree") + Name("");
    for (int i = 0; i < 20; ++i)
        shallow += Name("Nodes") + Tag(fw::vaCollection) + Tag(fw::vaList);
    // Closes what is open, innermost first: each of the 20 levels needs one zero byte for its item
    // and one for its collection, and the root needs two more for its entries and its child list,
    // 42 in all.
    shallow += std::string(20 * 2 + 2, '\0');
    fw::TByteViewStream shallowStream(shallow);
    fw::TReader shallowReader(shallowStream);
    auto tree = shallowReader.ReadRootComponent();
    ASSERT_TRUE(tree);
    EXPECT_EQ(static_cast<TSampleTree*>(tree.get())->Nodes()->Count(), 1);
}

TEST(ComponentStream, UnknownEntriesAndPathsThroughNothingAreSkipped)
{
    const std::string head = std::string("TPF0") + Name("TSample") + Name("");
    // A known entry right behind the unknown one. It is found only if the reader skipped the
    // unknown value to its exact end; one byte more or less and Count would not come out as 3.
    const std::string tail = Name("Count") + I8(3) + Tag(fw::vaNull) + Tag(fw::vaNull);
    // Every kind of value under names that lead nowhere.
    const std::string unknown[] = {
        Name("Bogus") + Tag(fw::vaNull),
        Name("Bogus") + Tag(fw::vaList) + I8(1) + Tag(fw::vaList) + Utf8("x") + Tag(fw::vaNull) + Tag(fw::vaNull),
        Name("Bogus") + I32(7),
        Name("Bogus") + Tag(fw::vaExtended) + std::string(10, '\1'),
        Name("Bogus") + Tag(fw::vaString) + Name("abc"),
        Name("Bogus") + Ident("abc"),
        Name("Bogus") + Tag(fw::vaTrue),
        Name("Bogus") + Binary("abc"),
        Name("Bogus") + Tag(fw::vaSet) + Name("a") + Name("b") + Name(""),
        Name("Bogus") + Tag(fw::vaLString) + Le32(2) + "ab",
        Name("Bogus") + Tag(fw::vaNil),
        Name("Bogus") + Tag(fw::vaCollection) + I8(0) + Tag(fw::vaList) + Name("X") + I8(1) + Tag(fw::vaNull)
            + Tag(fw::vaNull),
        Name("Bogus") + Tag(fw::vaSingle) + std::string(4, '\1'),
        Name("Bogus") + Tag(fw::vaCurrency) + std::string(8, '\1'),
        Name("Bogus") + Tag(fw::vaDate) + std::string(8, '\1'),
        Name("Bogus") + Wide(u"ab"),
        Name("Bogus") + Int64Bytes(1),
        Name("Bogus") + Utf8("ab"),
        Name("Bogus") + DoubleBytes(1),
        Name("Frame.Left") + Tag(fw::vaFalse), // a nested object that is nil
        Name("Borders.Nope.Left") + Tag(fw::vaFalse), // an unknown step
        Name("Buddy.Count") + I8(1), // a step through a reference, not a nested object
        Name("Count.Value") + I8(1), // a step through a number
        Name(".Count") + I8(1),
        Name("Count.") + I8(1),
        Name("ANameLongerThanTheHighestTag") + I8(1), // its length byte is no tag
    };
    for (const std::string& entry : unknown) {
        auto root = Read(head + entry + tail, SkipUnknown);
        EXPECT_EQ(root->Count, 3);
        try {
            // The same bytes without a handler must fail, and with the wording that SkipUnknown
            // looks for.
            Read(head + entry + tail);
            ADD_FAILURE() << "an unknown entry read without a handler";
        } catch (const fw::EReadError& error) {
            EXPECT_NE(std::string(error.what()).find("does not exist"), std::string::npos) << error.what();
        }
    }
}

TEST(ComponentStream, OtherErrorsGoToTheHandlerAndFailUnlessHandled)
{
    const std::string head = std::string("TPF0") + Name("TSample") + Name("");
    const std::string tail = Name("Count") + I8(3) + Tag(fw::vaNull) + Tag(fw::vaNull);
    // These names exist but their values do not fit, so SkipUnknown does not take them and only a
    // handler that accepts other errors lets the read go on.
    const std::string bad[] = {
        Name("Count") + Ident("abc"), // an identifier where a number belongs
        Name("Align") + Ident("saNowhere"), // no such member
        Name("Align") + I8(1), // an ordinal where a name belongs
        Name("Options") + Tag(fw::vaSet) + Name("soNothing") + Name(""),
        Name("Width") + I32(100000), // beyond 16 bits
        Name("Visible") + I8(1),
        Name("Marks") + I8(1), // the class's own reader wants a list
        Name("Tabs") + Tag(fw::vaList) + Tag(fw::vaNull),
        Name("Borders") + I8(1), // a nested object has no value of its own
    };
    for (const std::string& entry : bad) {
        // The expected type is the common base class, as a value that cannot be converted need not
        // be reported as a read error.
        EXPECT_THROW(Read(head + entry + tail), fw::Exception);
        EXPECT_THROW(Read(head + entry + tail, SkipUnknown), fw::Exception);
        std::vector<std::u16string> messages;
        // Accepts whatever is offered and keeps the messages. One entry must give one message, and
        // the reader must then stand at the start of the next entry.
        auto root = Read(head + entry + tail, [&](fw::TReader&, fw::UnicodeView message, bool& handled) {
            messages.emplace_back(message);
            handled = true;
        });
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(root->Count, 3) << "the entry after a handled failure is read";
    }
    // Cuts the four signature bytes off the head and puts others in their place; the rest of the
    // stream is well formed.
    EXPECT_THROW(Read("TPF1" + head.substr(4) + tail), fw::EReadError);

    // An error in a nested entry (a property of a collection item) is offered once, however deep.
    int offered = 0;
    const std::string nested = Name("Tabs") + Tag(fw::vaCollection) + Tag(fw::vaList) + Name("Align") + I8(1)
        + Tag(fw::vaNull) + Tag(fw::vaNull);
    // This handler counts but never sets handled, so the error travels out through the item, the
    // collection and the root. The count of 1 shows that no outer level offers it again.
    EXPECT_THROW(Read(head + nested + tail, [&](fw::TReader&, fw::UnicodeView, bool&) { ++offered; }), fw::EReadError);
    EXPECT_EQ(offered, 1);
}

TEST(ComponentStream, DefaultsAndStoredConditionsKeepValuesOut)
{
    auto sample = fw::Make<TSample>(nullptr);
    const std::string tabs = Name("Tabs") + EmptyCollection();
    // A component at its defaults writes just the empty Tabs collection, which has no default that
    // would keep it out.
    EXPECT_EQ(Write(*sample), "TPF0" + Name("TSample") + Name("") + tabs + Tag(fw::vaNull) + Tag(fw::vaNull));

    sample->Secret = 9; // never stored
    sample->Hint = u"hint"; // stored only while StoreHint
    sample->Tag = 4;
    sample->SetName(u"Named");
    EXPECT_EQ(Write(*sample),
        "TPF0" + Name("TSample") + Name("Named") + Name("Tag") + I8(4) + tabs + Tag(fw::vaNull) + Tag(fw::vaNull));
    // A string whose stored-condition holds is still left out while it is empty.
    sample->Tag = 0;
    sample->StoreHint = true;
    sample->Hint.clear();
    EXPECT_EQ(Write(*sample), "TPF0" + Name("TSample") + Name("Named") + tabs + Tag(fw::vaNull) + Tag(fw::vaNull));

    // Reading a record without an entry leaves the value as the caller set it.
    auto reread = fw::Make<TSample>(nullptr);
    // Neither value is the default, so a reader that reset properties before reading would be
    // noticed.
    reread->Width = 7;
    reread->Caption = u"kept";
    const std::string empty = "TPF0" + Name("TSample") + Name("") + Tag(fw::vaNull) + Tag(fw::vaNull);
    fw::TByteViewStream stream(empty);
    fw::TReader reader(stream);
    reader.ReadRootComponent(*reread);
    EXPECT_EQ(reread->Width, 7);
    EXPECT_EQ(reread->Caption, u"kept");
}

TEST(ComponentStream, AnAncestorLeavesOutWhatItHoldsToo)
{
    // Records which ancestor the filer reports while the component is being written. It declares
    // no class of its own to the framework, so its records carry the class name TSample.
    struct TAncestorAware : TSample {
        using TSample::TSample;
        const fw::TPersistent* SeenAncestor = nullptr;
        void DefineProperties(fw::TFiler& filer) override
        {
            SeenAncestor = filer.Ancestor();
            TSample::DefineProperties(filer);
        }
    };
    TAncestorAware ancestor(nullptr), descendant(nullptr);
    for (TSample* s : {static_cast<TSample*>(&ancestor), static_cast<TSample*>(&descendant)}) {
        s->Count = 4;
        s->Borders()->Left = false;
    }
    // The descendant's caption is empty, which is the usual reason to leave it out. Compared with
    // an ancestor that has a text, the empty string is a difference and must be written, or
    // reading would leave "old" in place.
    ancestor.Caption = u"old";
    descendant.Width = 5;
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteDescendent(descendant, &ancestor);
    // Count and Borders.Left equal the ancestor's; the caption went back to empty and is written so.
    EXPECT_EQ(Content(stream),
        "TPF0" + Name("TSample") + Name("") + Name("Width") + I8(5) + Name("Caption") + Wide(u"") + Name("Tabs")
            + EmptyCollection() + Tag(fw::vaNull) + Tag(fw::vaNull));
    EXPECT_EQ(descendant.SeenAncestor, &ancestor);

    fw::TMemoryStream plain;
    // Without an ancestor the comparison is with the defaults again, so Count and Borders.Left,
    // left out above, are now written and can be read back below.
    fw::WriteComponent(plain, descendant);
    EXPECT_EQ(descendant.SeenAncestor, nullptr);
    auto read = fw::Make<TSample>(nullptr);
    // Writing leaves the position at the end of the stream; reading has to start at the signature.
    plain.SetPosition(0);
    fw::ReadComponent(plain, *read);
    EXPECT_EQ(read->Count, 4);
    EXPECT_EQ(read->Width, 5);
    EXPECT_FALSE(read->Borders()->Left);
}

TEST(ComponentStream, NamesAndIdentifiersAreCaseless)
{
    // Property names, each step of a path, enumeration and set members and the colour name are all
    // in a case other than the declared one. The boolean comes as an identifier instead of its
    // tag, which is accepted too.
    const std::string bytes = std::string("TPF0") + Name("TSample") + Name("") + Name("count") + I8(2)
        + Name("BORDERS.left") + Tag(fw::vaFalse) + Name("align") + Ident("SACENTER") + Name("options") + Tag(fw::vaSet)
        + Name("SOSTRIKE") + Name("") + Name("color") + Ident("CLRED") + Name("visible") + Ident("false") + Name("data")
        + Binary("z") + Tag(fw::vaNull) + Tag(fw::vaNull);
    auto root = Read(bytes);
    EXPECT_EQ(root->Count, 2);
    EXPECT_FALSE(root->Borders()->Left);
    EXPECT_EQ(root->Align, saCenter);
    EXPECT_EQ(root->Options, TSampleOptions{soStrike});
    EXPECT_EQ(root->Color, 0x0000FF);
    EXPECT_FALSE(root->Visible);
    EXPECT_EQ(root->Data, "z");
}

TEST(ComponentStream, ReferencesResolveAfterLoadingAndUnknownOnesStayNil)
{
    RegisterSampleClasses();
    // The root refers to a child that comes later, and to a name that exists nowhere.
    const std::string bytes = std::string("TPF0") + Name("TSample") + Name("") + Name("Buddy") + Ident("Late")
        + Tag(fw::vaNull) + Name("TSample") + Name("Late") + Name("Buddy") + Ident("Nobody") + Tag(fw::vaNull)
        + Tag(fw::vaNull) + Tag(fw::vaNull);
    // Read has no handler here, so the reference to Nobody is not treated as an error: it is
    // dropped and the property stays nil.
    auto root = Read(bytes);
    auto* late = dynamic_cast<TSample*>(root->FindComponent(u"Late"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(root->Buddy(), late);
    EXPECT_EQ(late->Buddy(), nullptr);

    // Freeing the referenced component clears the reference (free notification).
    root->RemoveComponent(late).reset();
    // The removed child is destroyed at once by the reset, and late must not be used from here on.
    EXPECT_EQ(root->Buddy(), nullptr);
}

TEST(ComponentStream, UnknownClassesFailOrComeFromTheHandler)
{
    const std::string bytes = std::string("TPF0") + Name("TSample") + Name("") + Tag(fw::vaNull)
        + Name("TUnregisteredSample") + Name("X") + Tag(fw::vaNull) + Tag(fw::vaNull) + Tag(fw::vaNull);
    EXPECT_THROW(Read(bytes), fw::EReadError);

    auto root = fw::Make<TSample>(nullptr);
    fw::TByteViewStream stream(bytes);
    fw::TReader reader(stream);
    std::string asked;
    // Asked when no registered class has the name. It answers by setting cls; the name is copied
    // into asked, since a view may not outlast the call.
    reader.OnFindComponentClass = [&](fw::TReader&, std::string_view name, fw::ClassRef<fw::TComponent>& cls) {
        asked = name;
        cls = fw::ClassOf<TSample>();
    };
    reader.ReadRootComponent(*root);
    EXPECT_EQ(asked, "TUnregisteredSample");
    EXPECT_NE(root->FindComponent(u"X"), nullptr);

    // A plain component can be made; a class that cannot be made is a read error.
    auto again = fw::Make<TSample>(nullptr);
    fw::TByteViewStream againStream(bytes);
    fw::TReader againReader(againStream);
    againReader.OnFindComponentClass = [](fw::TReader&, std::string_view, fw::ClassRef<fw::TComponent>& cls) {
        cls = fw::ClassOf<fw::TComponent>();
    };
    againReader.ReadRootComponent(*again);
    EXPECT_NE(again->FindComponent(u"X"), nullptr);
    auto third = fw::Make<TSample>(nullptr);
    fw::TByteViewStream thirdStream(bytes);
    fw::TReader thirdReader(thirdStream);
    thirdReader.OnFindComponentClass
        = [](fw::TReader&, std::string_view, fw::ClassRef<fw::TComponent>& cls) { cls = fw::ClassOf<TAbstractPart>(); };
    EXPECT_THROW(thirdReader.ReadRootComponent(*third), fw::EReadError);
    // The failed child must not remain under the root.
    EXPECT_EQ(third->ComponentCount(), 0);
}

// Each component in such a list has its own signature, unlike the children of a root. The list may
// end with a zero byte or simply with the stream, and both forms are read here.
TEST(ComponentStream, ReadsAComponentListIntoAnOwner)
{
    RegisterSampleClasses();
    const std::string one = std::string("TPF0") + Name("TSample") + Name("A") + Name("Buddy") + Ident("B")
        + Tag(fw::vaNull) + Tag(fw::vaNull);
    const std::string two = std::string("TPF0") + Name("TSample") + Name("B") + Tag(fw::vaNull) + Tag(fw::vaNull);
    for (const std::string& bytes : {one + two, one + two + Tag(fw::vaNull)}) {
        auto owner = fw::Make<TSample>(nullptr);
        auto parent = fw::Make<TSample>(nullptr);
        fw::TByteViewStream stream(bytes);
        fw::TReader reader(stream);
        std::vector<fw::TComponent*> got;
        reader.ReadComponents(*owner, parent.get(), [&](fw::TComponent& c) { got.push_back(&c); });
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0]->Owner(), owner.get());
        // A names B before B has been read, so references between the components of a list are
        // resolved once the list is complete.
        EXPECT_EQ(static_cast<TSample*>(got[0])->Buddy(), got[1]);
    }
}

TEST(ComponentStream, IgnoringChildrenWritesEmptyChildLists)
{
    // The using-declarations make the setter public in this struct and take over the constructors
    // of TWriter.
    struct ChildlessWriter : fw::TWriter {
        using TWriter::SetIgnoreChildren;
        using TWriter::TWriter;
    };
    SampleDocument doc;
    fw::TMemoryStream stream;
    ChildlessWriter writer(stream);
    writer.SetIgnoreChildren(true);
    writer.WriteRootComponent(*doc.Root);
    std::string bytes = Content(stream);
    // Searches for the second child, because the name Child still occurs in the bytes: the root's
    // Buddy entry refers to it even when no child is written.
    EXPECT_EQ(bytes.find("Other"), std::string::npos);
    // One zero byte ends the root's entries, the other its empty child list.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
}
