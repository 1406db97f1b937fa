/*
 * Pins down the exact bytes in which a variant is written: one tag byte, then any value data with
 * its low byte first. One helper turns a value into bytes and the other turns bytes into a value,
 * each with a stream of its own, so both directions are checked against fixed bytes and not only
 * against each other.
 */
#include "framework/core/fwVariant.h"
#include "framework/streaming/fwFiler.h"

#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <limits>

using namespace fw;

namespace {

// The bytes are taken while the writer still exists, so WriteVariant must leave nothing waiting in
// it. The size is passed because the content may hold zeros.
std::string Written(const Variant& value)
{
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteVariant(value);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

Variant ReadBack(const std::string& bytes)
{
    TByteViewStream stream(bytes);
    TReader reader(stream);
    return reader.ReadVariant();
}

} // namespace

TEST(VariantStream, EveryKindReadsBackAsWritten)
{
    // Integers come back in the kind of the smallest tag that holds them.
    struct Case {
        Variant Value;
        Variant Expected;
        std::string Bytes;
    };
    // 200 is too large for int8, so it comes back as int16; 4000000000 exceeds int32 and takes
    // eight bytes. The text ab is stored with one byte per character, while the emoji needs two
    // UTF-16 units, so its count is 2 and 4 bytes follow.
    const Case cases[] = {
        {Variant(), Variant(), "\x0D"},
        {Variant::Null(), Variant::Null(), std::string("\x00", 1)},
        {true, true, "\x09"},
        {Variant(std::uint16_t(200)), Variant(std::int16_t(200)), std::string("\x03\xC8\x00", 3)},
        {Variant(-5LL), Variant(std::int8_t(-5)), "\x02\xFB"},
        {Variant(std::numeric_limits<std::int64_t>::min()), Variant(std::numeric_limits<std::int64_t>::min()),
            std::string("\x13\x00\x00\x00\x00\x00\x00\x00\x80", 9)},
        {Variant(4000000000u), Variant(4000000000LL), std::string("\x13\x00\x28\x6B\xEE\x00\x00\x00\x00", 9)},
        {1.5f, 1.5f, std::string("\x0F\x00\x00\xC0\x3F", 5)},
        {0.1, 0.1, std::string("\x15\x9A\x99\x99\x99\x99\x99\xB9\x3F", 9)},
        {TCurrency{12345}, TCurrency{12345}, std::string("\x10\x39\x30\x00\x00\x00\x00\x00\x00", 9)},
        {Variant::FromDateTime(1.5), Variant::FromDateTime(1.5),
            std::string("\x11\x00\x00\x00\x00\x00\x00\xF8\x3F", 9)},
        {u"ab", u"ab",
            std::string("\x14\x02\x00\x00\x00"
                        "ab",
                7)},
        {u"\U0001F600", u"\U0001F600", std::string("\x12\x02\x00\x00\x00\x3D\xD8\x00\xDE", 9)},
    };
    for (const Case& c : cases) {
        const std::string bytes = Written(c.Value);
        EXPECT_EQ(bytes, c.Bytes) << UnicodeToUtf8(c.Value.AsString());
        EXPECT_EQ(ReadBack(bytes), c.Expected) << UnicodeToUtf8(c.Value.AsString());
    }
}

TEST(VariantStream, RefusesWhatNoTagHoldsAndTagsThatAreNoValue)
{
    // The largest uint64 exceeds int64, the widest integer form here; 7 of the same type fits and
    // shrinks to int8.
    EXPECT_THROW(Written(std::numeric_limits<std::uint64_t>::max()), EWriteError);
    EXPECT_EQ(ReadBack(Written(std::uint64_t(7))), Variant(std::int8_t(7)));
    EXPECT_THROW(ReadBack("\x01"), EReadError); // a list
    EXPECT_THROW(ReadBack("\x07\x01x"), EReadError); // an identifier
    EXPECT_THROW(ReadBack("\x15\x00"), EReadError); // a double cut short
    EXPECT_THROW(ReadBack(""), EReadError);
}
