/*
 * Checks how document parameters and document objects keep, convert and exchange their values.
 * Parameters are set in code, written as name=value lines or to a component stream, read into a
 * fresh object and compared field by field. A comma locale is in force during these round trips,
 * because the stored numbers must use a point whatever the locale. Lengths are converted between
 * units and twips, with pixels depending on a style sheet that may change or be freed. The object
 * collections are checked for finding, making and copying objects by class.
 */
#include "document/fmxQXDocParams.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace folian;

namespace {

/// A decimal comma for C and C++ number formatting while it lives.
class CommaLocale {
public:
    CommaLocale()
    {
        // setlocale gives null for a locale that is not installed, so the first name the system
        // knows is taken. If it knows none, the C side keeps its point and just the C++ side below
        // has the comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
            if (std::setlocale(LC_ALL, name))
                break;
        // The new locale owns the facet and deletes it with its last reference, so there is no
        // delete here.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, FSaved.c_str());
        std::locale::global(std::locale::classic());
    }

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The initializer runs before the constructor's body, so this is the locale from before the
    // change. With a null argument setlocale only asks. The name is copied because a later call
    // may overwrite the buffer it returns.
    std::string FSaved = std::setlocale(LC_ALL, nullptr);
};

// Saves the parameters and cuts the output into lines without their endings. Every line, the last
// included, has to end with CR LF, and the number of lines must agree with GetQXFLineCount.
std::vector<std::string> QXFLines(const TQXDocParameters& params)
{
    fw::TMemoryStream stream;
    params.SaveToQXF(stream);
    std::vector<std::string> lines;
    std::string text(stream.View());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(int(lines.size()), params.GetQXFLineCount());
    return lines;
}

// The lengths are compared with EXPECT_EQ and no tolerance, so a round trip passes only if it
// gives back exactly the same doubles.
void ExpectSame(const TQXDocParameters& a, const TQXDocParameters& b)
{
    EXPECT_EQ(a.PageWidth, b.PageWidth);
    EXPECT_EQ(a.PageHeight, b.PageHeight);
    EXPECT_EQ(a.LeftMargin, b.LeftMargin);
    EXPECT_EQ(a.RightMargin, b.RightMargin);
    EXPECT_EQ(a.TopMargin, b.TopMargin);
    EXPECT_EQ(a.BottomMargin, b.BottomMargin);
    EXPECT_EQ(a.HeaderY, b.HeaderY);
    EXPECT_EQ(a.FooterY, b.FooterY);
    EXPECT_EQ(a.Units, b.Units);
    EXPECT_EQ(a.Orientation, b.Orientation);
    EXPECT_EQ(a.ZoomPercent, b.ZoomPercent);
    EXPECT_EQ(a.ZoomMode, b.ZoomMode);
    EXPECT_EQ(a.MirrorMargins, b.MirrorMargins);
    EXPECT_EQ(a.FacingPages, b.FacingPages);
    EXPECT_EQ(a.TitlePage, b.TitlePage);
    EXPECT_EQ(a.Author, b.Author);
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Comments, b.Comments);
}

/// Every value away from its default.
void SetAll(TQXDocParameters& params)
{
    params.Units = qxuCentimeters;
    params.Orientation = fw::poLandscape;
    params.PageWidth = 29.7;
    params.PageHeight = 21;
    params.LeftMargin = 2.5;
    params.RightMargin = 1.75;
    params.TopMargin = 0.1;
    // Small enough to be written with an exponent, 1E-5, which reading must understand as well.
    params.BottomMargin = 1e-5;
    params.HeaderY = 0.35;
    // Zero is not the default here, so it has to be stored like any other value.
    params.FooterY = 0;
    params.ZoomPercent = 75;
    params.MirrorMargins = true;
    params.FacingPages = true;
    params.TitlePage = true;
    params.Author = u"Ann \u00C9";
    // A line break inside a value would split its line in the file. It is written as the
    // characters 1 and 2 and turned back on reading.
    params.Title = u"Two\r\nlines";
    params.Comments = u"a=b";
}

TEST(DocParams, NewParametersAreA4InInchesAndStoreNothing)
{
    TQXDocParameters params(nullptr);
    EXPECT_TRUE(params.AreAllValuesDefault());
    EXPECT_EQ(params.GetQXFLineCount(), 0);
    EXPECT_TRUE(QXFLines(params).empty());
    // The width in inches times 1440 is about 11905.51, which rounds to 11906.
    EXPECT_EQ(params.ToTwips(params.PageWidth), 11906);
    EXPECT_EQ(params.ToTwips(params.PageHeight), 16838);
    EXPECT_EQ(params.ZoomPercent, 100);
    EXPECT_EQ(params.ZoomMode, qxzmCustom);

    // Nor do they stream anything in a component stream.
    fw::TMemoryStream stream;
    fw::TWriter(stream).WriteProperties(params);
    EXPECT_EQ(stream.Size(), 0);
}

TEST(DocParams, WriteOneLineForEachValueAwayFromItsDefault)
{
    struct Case {
        void (*setUp)(TQXDocParameters&);
        std::vector<std::string> lines;
    };
    // The zoom percentage is written only while the mode is custom: with the full page mode a
    // percentage of 50 leaves no line. Numbers keep up to 15 significant digits, so a width that
    // is 1e-12 off its default still counts as changed. Units comes before the lengths.
    const Case cases[] = {
        {[](TQXDocParameters& p) { p.ZoomMode = qxzmPageWidth; }, {"ZoomMode=1"}},
        {[](TQXDocParameters& p) { p.ZoomMode = qxzmFullPage, p.ZoomPercent = 50; }, {"ZoomMode=0"}},
        {[](TQXDocParameters& p) { p.ZoomPercent = 100; }, {}},
        {[](TQXDocParameters& p) { p.ZoomPercent = 75; }, {"ZoomPercent=75"}},
        {[](TQXDocParameters& p) { p.Units = qxuCentimeters, p.PageHeight = 29.7; }, {"Units=1", "PageHeight=29.7"}},
        {[](TQXDocParameters& p) { p.PageWidth = 8.2677165354 + 1e-12; }, {"PageWidth=8.267716535401"}},
        {[](TQXDocParameters& p) { p.HeaderY = 1.0 / 3; }, {"HeaderY=0.333333333333333"}}, // 15 digits
        {SetAll,
            {"Units=1", "Orientation=1", "PageHeight=21", "PageWidth=29.7", "LeftMargin=2.5", "RightMargin=1.75",
                "TopMargin=0.1", "BottomMargin=1E-5", "HeaderY=0.35", "FooterY=0", "ZoomPercent=75", "MirrorMargins=1",
                "FacingPages=1", "TitlePage=1", "Author=Ann \xC3\x89", "Title=Two\x01\x02lines", "Comments=a=b"}},
    };
    // The expected lines all have a decimal point, so formatting that followed the locale would
    // fail here.
    CommaLocale comma;
    for (const auto& c : cases) {
        TQXDocParameters params(nullptr);
        c.setUp(params);
        EXPECT_EQ(QXFLines(params), c.lines);
        EXPECT_EQ(params.AreAllValuesDefault(), c.lines.empty());
    }
}

TEST(DocParams, LinesReadBackUnderACommaLocale)
{
    CommaLocale comma;
    TQXDocParameters saved(nullptr);
    SetAll(saved);
    TQXDocParameters read(nullptr);
    // Each line is read by itself into parameters that start at their defaults; the values left
    // out of the file are right for that reason.
    for (const auto& line : QXFLines(saved))
        ReadProperyFromString(&read, line, true, 0);
    ExpectSame(read, saved);
    EXPECT_EQ(read.PageWidth, 29.7);

    // The component stream keeps them too.
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteProperties(saved);
    // The end mark is what stops the reading loop below. The stream also has to be rewound first,
    // since writing leaves it at its end.
    writer.WriteListEnd();
    stream.SetPosition(0);
    TQXDocParameters streamed(nullptr);
    fw::TReader reader(stream);
    while (!reader.EndOfList())
        reader.ReadProperty(streamed);
    ExpectSame(streamed, saved);
}

TEST(DocParams, ReadingALine)
{
    struct Case {
        const char* line;
        std::vector<std::string> lines; // of parameters that were new before
    };
    // A boolean line counts as true for "yes" and even for no value at all. Unknown names and
    // lines without an equals sign are passed over silently. The literal with the line break codes
    // is split before "b", which would otherwise be read as one more hex digit.
    const Case cases[] = {
        {"MirrorMargins=yes", {"MirrorMargins=1"}},
        {"MirrorMargins=", {"MirrorMargins=1"}},
        {"Foo=1", {}},
        {"units=1", {}}, // names are exact
        {"PageWidth", {}},
        {"", {}},
        {"Units=2", {"Units=2"}},
        {"Orientation=1", {"Orientation=1"}},
        {"ZoomMode=0", {"ZoomMode=0"}},
        {"ZoomPercent=-5", {"ZoomPercent=-5"}},
        {"TopMargin=2.5", {"TopMargin=2.5"}},
        {"Author=a\x01\x02"
         "b",
            {"Author=a\x01\x02"
             "b"}},
        // Ordinals that name nothing give the default.
        {"Units=6", {}},
        {"Units=-1", {}},
        {"Orientation=2", {}},
        {"ZoomMode=3", {}},
    };
    for (const auto& c : cases) {
        TQXDocParameters params(nullptr);
        ReadProperyFromString(&params, c.line, true, 0);
        EXPECT_EQ(QXFLines(params), c.lines) << c.line;
    }

    TQXDocParameters params(nullptr);
    params.MirrorMargins = true;
    ReadProperyFromString(&params, "MirrorMargins=0", true, 0);
    EXPECT_FALSE(params.MirrorMargins);
    params.Units = qxuPoints;
    // An ordinal out of range does not leave the old value: points become inches, the default.
    ReadProperyFromString(&params, "Units=77", true, 0);
    EXPECT_EQ(params.Units, qxuInches);
    // With the flag false the bytes are decoded by the code page given last, so the single byte E9
    // becomes an accented e.
    ReadProperyFromString(&params, "Title=\xE9", false, 1252);
    EXPECT_EQ(params.Title, u"\u00E9");
    ReadProperyFromString(nullptr, "Units=1", true, 0); // no parameters: nothing happens

    // A number that cannot be read in full raises, unlike an ordinal out of range. That covers an
    // empty value, a decimal comma and a number too big for a 32-bit int.
    for (const char* bad : {"PageWidth=abc", "PageWidth=29,7", "PageHeight=", "Units=one", "ZoomPercent=9999999999"})
        EXPECT_THROW(ReadProperyFromString(&params, bad, true, 0), fw::EConvertError) << bad;
}

TEST(DocParams, UnitsConvertTheLengths)
{
    TQXDocParameters params(nullptr);
    // Converting rescales the lengths along with the unit: the left margin of 1.25 inches becomes
    // 31.75 mm. The size on paper stays the same, as the unchanged 11906 twips show.
    params.ConvertToUnits(qxuMillimeters);
    EXPECT_EQ(params.Units, qxuMillimeters);
    EXPECT_DOUBLE_EQ(params.PageWidth, 8.2677165354 * 25.4);
    EXPECT_NEAR(params.PageWidth, 209.99999999916, 1e-9);
    EXPECT_DOUBLE_EQ(params.LeftMargin, 31.75);
    EXPECT_EQ(params.ToTwips(params.PageWidth), 11906);
    double width = params.PageWidth;
    // Converting to the units already in use must leave the value exactly equal, with no rounding
    // added.
    params.ConvertToUnits(qxuMillimeters);
    EXPECT_EQ(params.PageWidth, width);

    params.PageWidth = 100;
    params.MirrorMargins = true;
    params.Orientation = fw::poLandscape;
    params.Title = u"kept";
    // The layout goes back to its defaults but in the current units, so the header is at 0.5 times
    // 25.4, or 12.7 mm. The title and the units stay; Reset below puts those back too.
    params.ResetLayout();
    EXPECT_DOUBLE_EQ(params.PageWidth, 8.2677165354 * 25.4);
    EXPECT_DOUBLE_EQ(params.HeaderY, 12.7);
    EXPECT_FALSE(params.MirrorMargins);
    EXPECT_EQ(params.Orientation, fw::poPortrait);
    EXPECT_EQ(params.Units, qxuMillimeters);
    EXPECT_EQ(params.Title, u"kept");

    params.Reset();
    EXPECT_TRUE(params.AreAllValuesDefault());
}

TEST(DocParams, PixelsFollowTheStyleSheet)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TQXDocParameters params(sheet.get());
    params.Units = qxuPixels;
    EXPECT_EQ(params.UnitsPerInch(qxuPixels), sheet->UnitsPixelsPerInch());
    EXPECT_EQ(params.ToTwips(sheet->UnitsPixelsPerInch()), 1440);
    // The parameters ask the sheet at each conversion and keep no copy of its resolution. At 120
    // pixels per inch, 120 pixels make 1440 twips, and 720 twips make 60 pixels.
    sheet->SetUnitsPixelsPerInch(120);
    EXPECT_EQ(params.ToTwips(120), 1440);
    EXPECT_DOUBLE_EQ(params.FromTwips(720), 60);

    // The parameters do not own the sheet. Once it is freed they have to notice and use 96, the
    // same as parameters made without one.
    sheet.reset();
    EXPECT_EQ(params.UnitsPerInch(qxuPixels), 96);

    TQXDocParameters alone(nullptr);
    EXPECT_EQ(alone.UnitsPerInch(qxuPixels), 96);
    for (auto [units, perInch] :
        {std::pair{qxuInches, 1.0}, {qxuCentimeters, 2.54}, {qxuMillimeters, 25.4}, {qxuPicas, 6.0}, {qxuPoints, 72.0}})
        EXPECT_EQ(alone.UnitsPerInch(units), perInch);
    alone.Units = qxuPoints;
    // A point is 20 twips, so 1.5 points give 30, and the way back gives 1.5 again.
    EXPECT_EQ(alone.ToTwips(1.5), 30);
    EXPECT_EQ(alone.FromTwips(30), 1.5);
}

TEST(DocParams, AssignCopiesEverythingButTheSheet)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // A resolution other than 96 is needed here: if the copy took over the sheet, it would answer
    // 200 below.
    sheet->SetUnitsPixelsPerInch(200);
    TQXDocParameters source(sheet.get());
    SetAll(source);
    TQXDocParameters copy(nullptr);
    copy.Assign(&source);
    ExpectSame(copy, source);
    EXPECT_EQ(copy.UnitsPerInch(qxuPixels), 96);

    auto other = fw::Make<TQXStyle>(nullptr);
    EXPECT_THROW(copy.Assign(other.get()), fw::EConvertError);
}

// --- Document objects

class TNoteObject : public TQXDocObject {
    FW_CLASS(TNoteObject, TQXDocObject)

public:
    using TQXDocObject::TQXDocObject;
    // Puts Text into the property table of the class under the name "Text".
    static void Publish(fw::Properties<TNoteObject>& table) { table.Add("Text", &TNoteObject::Text); }
    void Assign(const fw::TPersistent* source) override
    {
        // The cast also accepts derived classes, so a bold note can be copied into a plain one.
        // Anything else, null included, is left to the base class.
        if (auto* other = dynamic_cast<const TNoteObject*>(source))
            Text = other->Text;
        else
            Inherited::Assign(source);
    }

    TQXUnicodeString Text;
};

class TBoldNoteObject : public TNoteObject {
    // The class adds no data of its own; it exists to tell an exact class from a derived one.
    FW_CLASS(TBoldNoteObject, TNoteObject)

public:
    using TNoteObject::TNoteObject;
};

TEST(DocObjects, TheFirstObjectOfAClassIsFoundOrMadeOnce)
{
    TQXDocObjectCollection objects(nullptr);
    EXPECT_EQ(objects.GetFirstObject(fw::ClassOf<TNoteObject>(), false), nullptr);
    TQXDocObject* made = objects.GetFirstObject(fw::ClassOf<TNoteObject>(), true);
    ASSERT_TRUE(made);
    EXPECT_EQ(objects.Count(), 1);
    EXPECT_EQ(made->ClassType(), TNoteObject::StaticClass());
    // A second request, although it allows making an object, returns the first one and leaves the
    // count at 1.
    EXPECT_EQ(objects.GetFirstObject(fw::ClassOf<TNoteObject>(), true), made);
    EXPECT_EQ(objects.Count(), 1);

    // A derived class is found as its base, not the other way round.
    TQXDocObjectCollection mixed(nullptr);
    auto* bold = static_cast<TNoteObject*>(mixed.Add(fw::ClassOf<TBoldNoteObject>()));
    EXPECT_EQ(mixed.GetFirstObject(fw::ClassOf<TNoteObject>(), false), bold);
    EXPECT_EQ(objects.GetFirstObject(fw::ClassOf<TBoldNoteObject>(), false), nullptr);
}

TEST(DocObjects, AssignMakesObjectsOfTheSameClasses)
{
    TQXDocObjectCollection source(nullptr);
    static_cast<TNoteObject*>(source.Add(fw::ClassOf<TNoteObject>()))->Text = u"one";
    static_cast<TNoteObject*>(source.Add(fw::ClassOf<TBoldNoteObject>()))->Text = u"two";
    TQXDocObjectCollection copy(nullptr);
    // This object is there beforehand to show that Assign replaces the contents: the count
    // afterwards is 2 and not 3.
    copy.Add(fw::ClassOf<TNoteObject>());
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0)->ClassType(), TNoteObject::StaticClass());
    // The copy is made by the class of each source object, so the derived note does not shrink to
    // its base.
    EXPECT_EQ(copy.Items(1)->ClassType(), TBoldNoteObject::StaticClass());
    EXPECT_EQ(static_cast<TNoteObject*>(copy.Items(1))->Text, u"two");
    // Emptying the target before copying would lose everything when the source is the same
    // collection.
    copy.Assign(&copy);
    EXPECT_EQ(copy.Count(), 2);
}

TEST(DocObjects, TheBaseClassIsFoundByName)
{
    RegisterTQXDocObjectClass();
    // Registering a second time must do no harm, and the class must still be found by its name.
    RegisterTQXDocObjectClass();
    EXPECT_EQ(fw::FindClass("TQXDocObject", fw::TCollectionItem::StaticClass()), TQXDocObject::StaticClass());
}

} // namespace
