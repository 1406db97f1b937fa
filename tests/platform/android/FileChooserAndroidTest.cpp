// The Android file chooser over an in-memory activity launcher, content resolver and photo library.

#include "platform/android/fmxQXFileOpenAndroidFM.h"

#include "foundation/fmxQXClasses.h"
#include "framework/drawing/fwBitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace folian {
namespace {

/// Starts nothing: keeps the requests, and delivers messages to every subscriber as the host's message
/// manager does.
class TestLauncher final : public IQXActivityLauncher {
public:
    // Ids count up from 0 and are not reused, so an old id can never remove a later subscriber.
    int Subscribe(std::function<void(const TQXPlatformMessage&)> handler) override
    {
        Handlers[Next] = std::move(handler);
        return Next++;
    }
    void Unsubscribe(int id) override { Handlers.erase(id); }
    void StartActivityForResult(const TQXActivityRequest& request) override { Started.push_back(request); }

    void Deliver(const TQXPlatformMessage& message)
    {
        // A handler may unsubscribe itself or others while a message is delivered, which would
        // upset a loop over the map. The ids are therefore copied first, and each is looked up
        // again just before its call. A handler added during delivery does not get the current
        // message.
        std::vector<int> ids;
        for (const auto& [id, handler] : Handlers)
            ids.push_back(id);
        for (int id : ids)
            if (auto found = Handlers.find(id); found != Handlers.end())
                found->second(message);
    }
    // The URI is filled in for cancelled and failed results too, so a chooser has to go by the
    // result code and not by whether a URI is present.
    void Result(int requestCode, int resultCode, std::string uri = "content://docs/1")
    {
        TQXActivityResultMessage message;
        message.RequestCode = requestCode;
        message.ResultCode = resultCode;
        message.DataUri = std::move(uri);
        Deliver(message);
    }

    std::map<int, std::function<void(const TQXPlatformMessage&)>> Handlers;
    // Requests stay here in the order made, and nothing answers them until a test calls Result.
    std::vector<TQXActivityRequest> Started;
    int Next = 0;
};

/// Documents by URI; reads hand over at most three bytes at a time.
class TestResolver final : public IQXContentResolver {
public:
    struct Document {
        TQXUnicodeString Name;
        TQXUnicodeString Type;
        std::string Bytes;
    };

    class Cursor final : public IQXContentCursor {
    public:
        Cursor(TestResolver& owner, std::optional<TQXUnicodeString> name) : FOwner(owner), FName(std::move(name)) { }
        // A cursor without a name is one without rows. Query always passes a name, so the cursors
        // it makes have a first row.
        bool MoveToFirst() override { return FName.has_value(); }
        TQXUnicodeString GetString(int column) override
        {
            // The failure comes after the cursor was opened, so the caller has something to close
            // although it never gets a name.
            if (FOwner.Fails)
                throw std::runtime_error("cursor closed by the system");
            return column == 0 ? *FName : u"?";
        }
        void Close() override { ++FOwner.Closes; }

    private:
        TestResolver& FOwner;
        std::optional<TQXUnicodeString> FName;
    };

    class Input final : public IQXContentInput {
    public:
        Input(TestResolver& owner, std::string bytes) : FOwner(owner), FBytes(std::move(bytes)) { }
        int Read(std::span<std::uint8_t> buffer) override
        {
            // The first read always succeeds, and the failure comes on the next one, when part of
            // the content has already been handed over.
            if (FOwner.Fails && FAt > 0)
                throw std::runtime_error("connection lost");
            // A block is limited by the buffer, by what is left, and by three bytes. The 14 bytes
            // of the sample report come as 3, 3, 3, 3 and 2, and the read after that gives 0. A
            // caller that reads only once gets just the first three.
            const std::size_t count = std::min({buffer.size(), FBytes.size() - FAt, std::size_t{3}});
            std::copy_n(FBytes.begin() + static_cast<std::ptrdiff_t>(FAt), count, buffer.begin());
            FAt += count;
            return static_cast<int>(count);
        }
        void Close() override { ++FOwner.Closes; }

    private:
        TestResolver& FOwner;
        std::string FBytes;
        std::size_t FAt = 0;
    };

    class Output final : public IQXContentOutput {
    public:
        Output(TestResolver& owner, std::string& target) : FOwner(owner), FTarget(target) { }
        void Write(std::span<const std::uint8_t> bytes) override
        {
            if (FOwner.Fails)
                throw std::runtime_error("disk full");
            FBytes.append(bytes.begin(), bytes.end());
        }
        void Close() override
        {
            ++FOwner.Closes;
            // The document changes only on closing, and then as a whole: the old bytes are
            // replaced by those written, not extended. The reference to it stays valid when other
            // documents are added, because a std::map does not move its entries.
            FTarget = FBytes;
        }

    private:
        TestResolver& FOwner;
        std::string& FTarget;
        std::string FBytes;
    };

    TQXUnicodeString GetType(std::string_view uri) override { return Find(uri).Type; }
    std::unique_ptr<IQXContentCursor> Query(std::string_view uri, std::span<const std::string> projection) override
    {
        Projection.assign(projection.begin(), projection.end());
        // This throws before a cursor exists, so there is nothing to close. Fails covers the other
        // case, in which the cursor was opened.
        if (NamesRaise)
            throw std::runtime_error("no such column");
        return std::make_unique<Cursor>(*this, Find(uri).Name);
    }
    std::unique_ptr<IQXContentInput> OpenInputStream(std::string_view uri) override
    {
        auto found = Documents.find(uri);
        // An unknown document gives null here, while GetType and Query throw for it, so both kinds
        // of refusal occur in the tests.
        return found == Documents.end() ? nullptr : std::make_unique<Input>(*this, found->second.Bytes);
    }
    std::unique_ptr<IQXContentOutput> OpenOutputStream(std::string_view uri, std::string_view mode) override
    {
        Mode = mode;
        // Writing to an unknown URI creates its document, with an empty name and type.
        return std::make_unique<Output>(*this, Documents[std::string(uri)].Bytes);
    }

    const Document& Find(std::string_view uri)
    {
        auto found = Documents.find(uri);
        if (found == Documents.end())
            throw std::runtime_error("no such document");
        return found->second;
    }

    std::map<std::string, Document, std::less<>> Documents;
    std::vector<std::string> Projection;
    std::string Mode;
    bool NamesRaise = false;
    /// Cursors and streams raise once opened: names cannot be read, reads fail after the first block,
    /// writes fail.
    bool Fails = false;
    // Cursors, inputs and outputs share this count. A test sets it to 0 before the calls it wants
    // to measure.
    int Closes = 0;
};

/// What the events received.
struct Received {
    int RequestCode = 0;
    TQXUnicodeString URL, DisplayName, MimeType, FileName;
    std::string Content;
    // The value -1 means that no content came with the event, as when a file is created.
    std::int64_t ContentPosition = -1;
};

class FileChooserAndroidTest : public ::testing::Test {
protected:
    // The chooser is a member and exists before this body installs the launcher. That works
    // because it subscribes only with its first request.
    FileChooserAndroidTest()
    {
        QXSetActivityLauncher(&Launcher);
        QXSetContentResolver(&Resolver);
        Resolver.Documents["content://docs/1"] = {u"Report.rtf", u"text/rtf", "{\\rtf1 report}"};
        Listen(*Chooser);
    }
    ~FileChooserAndroidTest() override
    {
        // A chooser unsubscribes when it is destroyed, so both must go while the launcher is still
        // installed.
        Chooser.reset();
        Other.reset();
        QXSetActivityLauncher(nullptr);
        QXSetContentResolver(nullptr);
    }

    void Listen(TQXFileChooserAndroid& chooser)
    {
        chooser.OnOpenFile
            = [this, &chooser](fw::TObject* sender, int code, const TQXUnicodeString& url, const TQXUnicodeString& name,
                  const TQXUnicodeString& type, const TQXUnicodeString& fileName, fw::TStream* content) {
                  EXPECT_EQ(sender, &chooser);
                  auto* memory = dynamic_cast<TQXMemoryStream*>(content);
                  // The assertion leaves only the handler, not the test. No entry is then added to
                  // Opened, which the size checks in the tests notice.
                  ASSERT_NE(memory, nullptr);
                  // The bytes are copied out, so the tests do not depend on how long the stream
                  // lives after the event.
                  Opened.push_back({code, url, name, type, fileName, std::string(memory->View()), memory->Position()});
              };
        chooser.OnCreateFile = [this](fw::TObject*, int code, const TQXUnicodeString& url, const TQXUnicodeString& name,
                                   const TQXUnicodeString& type, const TQXUnicodeString& fileName) {
            Created.push_back({code, url, name, type, fileName});
        };
        chooser.OnError = [this](fw::TObject*, int code) { Errors.push_back(code); };
    }

    TestLauncher Launcher;
    TestResolver Resolver;
    fw::Owned<TQXFileChooserAndroid> Chooser = fw::Make<TQXFileChooserAndroid>();
    fw::Owned<TQXFileChooserAndroid> Other;
    std::vector<Received> Opened;
    std::vector<Received> Created;
    std::vector<int> Errors;
};

TEST_F(FileChooserAndroidTest, AnOpenedDocumentComesWithItsNameTypeAndBytes)
{
    EXPECT_FALSE(Chooser->Subscribed());
    Chooser->OpenFile(u"text/rtf", u"*.rtf", u"Pick a report", 7);
    EXPECT_TRUE(Chooser->Subscribed());
    ASSERT_EQ(Launcher.Started.size(), 1u);
    const TQXActivityRequest& request = Launcher.Started[0];
    EXPECT_EQ(request.Action, "android.intent.action.OPEN_DOCUMENT");
    EXPECT_EQ(request.Category, "android.intent.category.OPENABLE");
    EXPECT_EQ(request.MimeType, u"text/rtf");
    EXPECT_EQ(request.ChooserTitle, u"Pick a report");
    EXPECT_EQ(request.RequestCode, 7);
    // A proposed title belongs only to creating a document, and an open carries none.
    EXPECT_FALSE(request.DocumentTitle.has_value());
    Chooser->GetFileContent(u"*/*", u"", u"Pick", 8);
    EXPECT_EQ(Launcher.Started[1].Action, "android.intent.action.GET_CONTENT");
    EXPECT_EQ(Launcher.Handlers.size(), 1u); // subscribed once

    // The result brings only the code and the URI. Name, type and bytes are fetched through the
    // resolver before the event is raised.
    Launcher.Result(7, qxActivityResultOK);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].RequestCode, 7);
    EXPECT_EQ(Opened[0].URL, u"content://docs/1");
    EXPECT_EQ(Opened[0].DisplayName, u"Report.rtf");
    EXPECT_EQ(Opened[0].MimeType, u"text/rtf");
    EXPECT_EQ(Opened[0].FileName, u"");
    EXPECT_EQ(Opened[0].Content, "{\\rtf1 report}");
    // The content arrives with its position at the end, after its 14 bytes. A handler that wants
    // to read it from the stream has to go back to the start first.
    EXPECT_EQ(Opened[0].ContentPosition, 14);
    EXPECT_EQ(Resolver.Projection, std::vector<std::string>{"_display_name"});

    // Request codes stay: a second result for the same code is another open.
    Launcher.Result(7, qxActivityResultOK);
    EXPECT_EQ(Opened.size(), 2u);
    EXPECT_TRUE(Errors.empty());

    Chooser.reset();
    EXPECT_TRUE(Launcher.Handlers.empty());
}

TEST_F(FileChooserAndroidTest, CancelsFailuresAndOtherChoosersCodes)
{
    Chooser->OpenFile(u"*/*", u"", u"Pick", 1);
    Other = fw::Make<TQXFileChooserAndroid>();
    Listen(*Other);
    Other->OpenFile(u"*/*", u"", u"Pick", 2);

    // Cancelling is a normal outcome and raises neither an event nor an error.
    Launcher.Result(1, qxActivityResultCanceled);
    Launcher.Result(3, qxActivityResultOK); // nobody's code
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Errors.empty());

    Launcher.Result(2, qxActivityResultOK);
    // Both choosers are subscribed and both get every message. Each must compare the request code
    // with its own, or the document would be reported twice.
    ASSERT_EQ(Opened.size(), 1u); // only the other chooser answered
    EXPECT_EQ(Opened[0].RequestCode, 2);

    Launcher.Result(1, 1); // neither OK nor cancelled
    // The activity succeeded but the document cannot be read. The chooser turns that into OnError
    // with the request code instead of letting the exception reach the message loop.
    Launcher.Result(1, qxActivityResultOK, "content://docs/missing");
    EXPECT_EQ(Errors, (std::vector<int>{1, 1}));

    // Without an open handler a result for an open raises nothing, not even an error.
    Chooser->OnOpenFile = {};
    Launcher.Result(1, 1);
    EXPECT_EQ(Errors.size(), 2u);

    // A non-result message is not for choosers.
    Launcher.Deliver(TQXPlatformMessage());
    EXPECT_EQ(Opened.size(), 1u);
}

TEST_F(FileChooserAndroidTest, CreatingAndWritingADocument)
{
    Chooser->CreateFile(u"text/plain", u"*.txt", u"Save as", u"notes.txt", 5);
    ASSERT_EQ(Launcher.Started.size(), 1u);
    EXPECT_EQ(Launcher.Started[0].Action, "android.intent.action.CREATE_DOCUMENT");
    // The proposed file name travels as the document title.
    EXPECT_EQ(Launcher.Started[0].DocumentTitle, u"notes.txt");

    // The document is entered before the result arrives, because the chooser asks for its name and
    // type while it handles the result.
    Resolver.Documents["content://docs/new"] = {u"notes.txt", u"text/plain", ""};
    Launcher.Result(5, qxActivityResultOK, "content://docs/new");
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0].URL, u"content://docs/new");
    EXPECT_EQ(Created[0].DisplayName, u"notes.txt");
    EXPECT_EQ(Created[0].MimeType, u"text/plain");

    // Only the bytes after the stream's position are written, over what was there.
    Resolver.Documents["content://docs/new"].Bytes = "old contents";
    TQXMemoryStream content;
    content.WriteBuffer("skipped|kept", 12);
    // Eight bytes are skipped, "skipped" and the bar, which leaves the four bytes of "kept".
    content.SetPosition(8);
    EXPECT_TRUE(Chooser->WriteFile(Created[0].URL, content));
    EXPECT_EQ(Resolver.Mode, "wt");
    // Nothing of "old contents" is left, although the new text is shorter: the document is
    // replaced and not overwritten in place.
    EXPECT_EQ(Resolver.Documents["content://docs/new"].Bytes, "kept");
    EXPECT_FALSE(Chooser->WriteFile(u"", content));

    // A code asked for both an open and a create is taken as an open.
    Chooser->OpenFile(u"*/*", u"", u"Pick", 5);
    Launcher.Result(5, qxActivityResultOK);
    EXPECT_EQ(Opened.size(), 1u);
    // Code 5 is still known from CreateFile above, yet the count stays at one: a result raises one
    // event, never both.
    EXPECT_EQ(Created.size(), 1u);
}

TEST_F(FileChooserAndroidTest, NamesAndContentThatCannotBeHad)
{
    TQXMemoryStream content;
    // The position is now 1, and reading goes on from there. ReadFile neither clears nor rewinds
    // the stream it is given.
    content.WriteBuffer("x", 1);
    EXPECT_TRUE(Chooser->ReadFile(u"content://docs/1", content));
    EXPECT_EQ(content.View(), "x{\\rtf1 report}"); // appended
    EXPECT_FALSE(Chooser->ReadFile(u"content://docs/none", content));
    EXPECT_FALSE(Chooser->ReadFile(u"", content));

    Resolver.NamesRaise = true;
    // A name that cannot be read comes back empty, with no exception, so callers have to be ready
    // to show a document without a name.
    EXPECT_EQ(Chooser->GetFileName({"content://docs/1"}), u"");

    // Cursors and streams that fail once opened are closed all the same.
    Resolver.NamesRaise = false;
    Resolver.Fails = true;
    Resolver.Closes = 0;
    EXPECT_EQ(Chooser->GetFileName({"content://docs/1"}), u"");
    EXPECT_FALSE(Chooser->ReadFile(u"content://docs/1", content));
    TQXMemoryStream bytes;
    bytes.WriteBuffer("new", 3);
    // From the start there are three bytes to write, so the write is reached and fails. From the
    // end there would be none.
    bytes.SetPosition(0);
    EXPECT_FALSE(Chooser->WriteFile(u"content://docs/1", bytes));
    // One close each for the cursor, the input and the output.
    EXPECT_EQ(Resolver.Closes, 3);

    // With no resolver installed the answers are the same as for a document that cannot be read:
    // an empty name and false.
    QXSetContentResolver(nullptr);
    EXPECT_EQ(Chooser->GetFileName({"content://docs/1"}), u"");
    EXPECT_FALSE(Chooser->ReadFile(u"content://docs/1", content));
}

class TestPhotoLibrary final : public IQXPhotoLibrary {
public:
    void TakeImageFromLibrary(fw::TControl* control, const TQXTakePhotoParams& params) override
    {
        // The exception comes before anything is stored, as from a picker that never started.
        if (Raise)
            throw std::runtime_error("no library");
        Control = control;
        Params = params;
    }
    bool Raise = false;
    fw::TControl* Control = nullptr;
    // The parameters hold the callbacks, so a test can finish the picking later by calling them
    // itself.
    TQXTakePhotoParams Params;
};

TEST_F(FileChooserAndroidTest, ImagesComeFromThePhotoLibraryElseFromFiles)
{
    TestPhotoLibrary library;
    QXSetPhotoLibrary(&library);
    auto control = fw::Make<fw::TControl>();
    Chooser->SetControl(control.get());
    std::vector<fw::Owned<TQXRasterGraphicFM>> images;
    // The image is passed as a reference to its owner, and a handler that wants to keep it moves
    // it out.
    Chooser->OnOpenImage = [&](fw::TObject*, fw::Owned<TQXRasterGraphicFM>& bmp) { images.push_back(std::move(bmp)); };

    Chooser->GetImageFileContent(u"Photo", 4);
    // The library answers through its callbacks, so no activity is started for it.
    EXPECT_TRUE(Launcher.Started.empty());
    EXPECT_EQ(library.Control, control.get());
    EXPECT_EQ(library.Params.RequiredWidth, 2048);
    EXPECT_EQ(library.Params.RequiredHeight, 2048);
    EXPECT_FALSE(library.Params.Editable);
    EXPECT_FALSE(library.Params.NeedSaveToAlbum);
    // No cancel callback is set, in line with file requests, where cancelling goes unreported.
    EXPECT_FALSE(library.Params.OnDidCancelTaking);
    fw::TBitmap photo(5, 4);
    photo.Clear(0xFFFF0000);
    // This plays the part of the library after the user has chosen a photo.
    library.Params.OnDidFinishTaking(photo);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0]->Bitmap().SameAs(photo));

    // A library whose picker cannot start, and no image handler, pick an image file instead.
    library.Raise = true;
    Chooser->GetImageFileContent(u"Photo", 4);
    // Without a handler there is nobody to take an image, so the library is not asked even though
    // it works again, and a file is picked.
    Chooser->OnOpenImage = {};
    library.Raise = false;
    Chooser->GetImageFileContent(u"Photo", 6);
    ASSERT_EQ(Launcher.Started.size(), 2u);
    for (const TQXActivityRequest& request : Launcher.Started) {
        EXPECT_EQ(request.Action, "android.intent.action.GET_CONTENT");
        EXPECT_EQ(request.MimeType, u"image/*");
        EXPECT_EQ(request.ChooserTitle, u"Photo");
    }
    // The fallback keeps the caller's request code, so its result can be matched like that of any
    // other file request.
    EXPECT_EQ(Launcher.Started[1].RequestCode, 6);
    // The library is a local object known globally by its address, so it has to be removed before
    // the test ends.
    QXSetPhotoLibrary(nullptr);
}

} // namespace
} // namespace folian
