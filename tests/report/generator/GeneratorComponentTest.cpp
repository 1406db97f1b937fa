// The generator as a component: its texts and variables, what it stores and its language.

#include "GeneratorFixture.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "report/generator/fmxQXReportLocalize.h"

namespace tabulon::testing {
namespace {

using GeneratorComponent = ViewerGeneratorTest;

// Gives the stored form as raw bytes in a string, zero bytes included, so that a test can search
// it for property names.
std::string Stored(TQXReportGenerator& generator)
{
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, generator);
    fw::ByteView bytes = stream.View();
    return std::string(bytes.begin(), bytes.end());
}

// A text is written only once it differs from its default, so the stored form names the two
// changed texts and leaves out FalseText, which the loaded generator then takes from its own
// defaults.
TEST_F(GeneratorComponent, OnlyChangedTextsAreStoredAndTheyComeBack)
{
    EXPECT_EQ(Stored(*Generator).find("ErrorUnknownField"), std::string::npos);
    Generator->Texts()->SetText(qxrgtiUnknownField, u"No field %s");
    Generator->Texts()->SetText(qxrgtiTrue, u"yes");
    const std::string stored = Stored(*Generator);
    EXPECT_NE(stored.find("ErrorUnknownField"), std::string::npos);
    EXPECT_NE(stored.find("TrueText"), std::string::npos);
    EXPECT_EQ(stored.find("FalseText"), std::string::npos);

    fw::TMemoryStream stream;
    fw::WriteComponent(stream, *Generator);
    // Writing leaves the stream at its end; without going back to the start there would be nothing
    // to read.
    stream.SetPosition(0);
    auto other = fw::Make<TQXReportGenerator>(nullptr);
    fw::ReadComponent(stream, *other);
    EXPECT_EQ(other->Texts()->GetText(qxrgtiUnknownField), u"No field %s");
    EXPECT_EQ(other->Texts()->GetText(qxrgtiFalse), u"false");

    auto copy = fw::Make<TQXReportGenerator>(nullptr);
    copy->SetTexts(Generator->Texts());
    EXPECT_EQ(copy->Texts()->GetText(qxrgtiTrue), u"yes");
    // The texts are copied into the generator's own object, so later changes to one generator do
    // not reach the other.
    EXPECT_NE(copy->Texts(), Generator->Texts());
}

TEST_F(GeneratorComponent, AssigningVariablesReplacesTheLinesAndFreesTheOldObjects)
{
    // A weak reference empties itself when its object is destroyed, which lets the test see the
    // release without owning the object.
    fw::Weak<fw::TObject> logo;
    {
        auto object = fw::Make<fw::TStringList>();
        logo = object.get();
        Generator->Variables()->AddObject(u"Logo=", fw::Owned<fw::TObject>(std::move(object)));
    }
    fw::TStringList source;
    source.Add(u"A=1");
    source.Add(u"B=2");
    Generator->SetVariables(&source);
    EXPECT_FALSE(logo) << "the old line's object is freed";
    ASSERT_EQ(Generator->Variables()->Count(), 2);
    EXPECT_EQ(Generator->Variables()->Get(1), u"B=2");
    // Clearing the target before copying would empty the source as well when both are the same
    // list.
    Generator->SetVariables(Generator->Variables());
    EXPECT_EQ(Generator->Variables()->Count(), 2) << "assigning the list to itself keeps it";
}

// Properties are located by their position in the stored bytes, so changing the published order of
// the texts, the variables or the error colour breaks this test.
TEST_F(GeneratorComponent, VariablesAreStoredAsTheirLines)
{
    EXPECT_EQ(Stored(*Generator).find("Variables"), std::string::npos) << "an empty list is not stored";
    Generator->Variables()->Add(u"Title=Sales");
    Generator->Variables()->Add(u"Total=");
    Generator->Texts()->SetText(qxrgtiTrue, u"yes");
    Generator->ErrorColor = 0xFF0000FF;
    const std::string stored = Stored(*Generator);
    EXPECT_LT(stored.find("TrueText"), stored.find("Variables")) << "in the order of the published properties";
    EXPECT_LT(stored.find("Variables"), stored.find("ErrorColor"));
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, *Generator);
    stream.SetPosition(0);
    auto other = fw::Make<TQXReportGenerator>(nullptr);
    // Loading has to replace this line: a count of 3 below would mean that the stored lines were
    // appended.
    other->Variables()->Add(u"Old=1");
    fw::ReadComponent(stream, *other);
    ASSERT_EQ(other->Variables()->Count(), 2);
    EXPECT_EQ(other->Variables()->Get(0), u"Title=Sales");
    EXPECT_EQ(other->Variables()->Get(1), u"Total=");
}

// The name must match in case too, and a refused name throws and leaves the language unchanged. An
// index out of range does not throw but falls back to the default.
TEST_F(GeneratorComponent, LanguagesAreChosenByExactName)
{
    auto german = fw::Make<TQXReportGenerator>(nullptr);
    german->SetLanguage(u"German");
    EXPECT_EQ(german->Language(), u"German");
    EXPECT_EQ(Generator->Language(), u"English (US)") << "another generator stays as it was";
    EXPECT_THROW(german->SetLanguage(u"german"), fw::Exception);
    EXPECT_EQ(german->Language(), u"German");
    german->SetLanguageIndex(9999);
    EXPECT_EQ(german->Language(), u"English (US)") << "an index that names no language is the default";

    // This sets the language that generators created afterwards start with. It outlives the test,
    // so it is put back at the end or later tests would start in French.
    QXA_SwitchLanguage(u"French");
    auto later = fw::Make<TQXReportGenerator>(nullptr);
    EXPECT_EQ(later->Language(), u"French");
    QXA_SwitchLanguage(u"English (US)");
}

} // namespace
} // namespace tabulon::testing
