/*
 * Runs document requests through the system's chooser and copies bytes between documents and
 * streams. A request subscribes to the launcher's messages, records its request code as an open or
 * a create, and then starts the activity. The answer arrives later in `HandleActivityMessage`,
 * which uses the recorded code to recognise its own requests and to pick the event to fire. Names,
 * types and contents come from the content resolver, whose exceptions are caught here and turned
 * into empty text or false. Launcher and resolver are process-wide pointers that this code does
 * not own.
 */
#include "platform/android/fmxQXFileOpenAndroidFM.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStream.h"

#include <algorithm>

namespace folian {

namespace {

IQXActivityLauncher* GLauncher = nullptr;
IQXContentResolver* GResolver = nullptr;

/// Documents are read in blocks of this size.
constexpr std::size_t readBlock = 1'048'576;

/// Closes a cursor or stream that a failed read or write leaves open; a close that fails as well
/// changes nothing.
template <class T> void CloseAfterFailure(T& handle) noexcept
{
    // Runs inside catch blocks of callers that still have a result to answer; since the function
    // is noexcept, an exception leaving it would end the process.
    try {
        handle.Close();
    } catch (...) {
    }
}

} // namespace

// Affects later requests only: a chooser that is already subscribed stays with the launcher it
// subscribed to.
void QXSetActivityLauncher(IQXActivityLauncher* launcher)
{
    GLauncher = launcher;
}

void QXSetContentResolver(IQXContentResolver* resolver)
{
    GResolver = resolver;
}

std::optional<TQXContentUri> QXParseContentUri(fw::UnicodeView text)
{
    if (text.empty())
        return std::nullopt;
    // Checks no syntax: any text that is not empty becomes a URI, and a bad one shows up only when
    // the resolver is asked for it.
    return TQXContentUri{fw::UnicodeToUtf8(text)};
}

TQXFileChooserAndroid::~TQXFileChooserAndroid()
{
    // The subscribed handler captures `this`, so it must be gone before the object is.
    Unsubscribe();
}

// ---- Requests ----

void TQXFileChooserAndroid::OpenFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& /*filter*/,
    const TQXUnicodeString& caption, int requestCode)
{
    DoOpenFile(qxActionOpenDocument, mimeType, caption, requestCode);
}

void TQXFileChooserAndroid::GetFileContent(const TQXUnicodeString& mimeType, const TQXUnicodeString& /*filter*/,
    const TQXUnicodeString& caption, int requestCode)
{
    DoOpenFile(qxActionGetContent, mimeType, caption, requestCode);
}

void TQXFileChooserAndroid::CreateFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& /*filter*/,
    const TQXUnicodeString& caption, const TQXUnicodeString& defaultName, int requestCode)
{
    // Subscription and code come before the start, so that the result finds a listener that knows
    // its code.
    Subscribe();
    AddFileCreateCode(requestCode);
    if (GLauncher)
        GLauncher->StartActivityForResult({.Action = std::string(qxActionCreateDocument),
            .Category = std::string(qxCategoryOpenable),
            .MimeType = mimeType,
            .DocumentTitle = defaultName,
            .ChooserTitle = caption,
            .RequestCode = requestCode});
}

void TQXFileChooserAndroid::DoOpenFile(
    std::string_view action, const TQXUnicodeString& mimeType, const TQXUnicodeString& caption, int requestCode)
{
    Subscribe();
    AddFileOpenCode(requestCode);
    if (GLauncher)
        GLauncher->StartActivityForResult({.Action = std::string(action),
            .Category = std::string(qxCategoryOpenable),
            .MimeType = mimeType,
            .DocumentTitle = std::nullopt,
            .ChooserTitle = caption,
            .RequestCode = requestCode});
}

void TQXFileChooserAndroid::Subscribe()
{
    // One subscription serves all requests of this chooser. Ids start at 0, which is why -1 stands
    // for none and the test is `>= 0`.
    if (FMessageSubscriptionID >= 0 || !GLauncher)
        return;
    // Kept apart from the global, which may be replaced meanwhile: the id means something only to
    // the launcher that gave it.
    FLauncher = GLauncher;
    FMessageSubscriptionID
        = FLauncher->Subscribe([this](const TQXPlatformMessage& message) { HandleActivityMessage(message); });
}

void TQXFileChooserAndroid::Unsubscribe()
{
    if (FMessageSubscriptionID < 0)
        return;
    FLauncher->Unsubscribe(FMessageSubscriptionID);
    FMessageSubscriptionID = -1;
    FLauncher = nullptr;
}

void TQXFileChooserAndroid::AddToArray(TQXRequestCodeArray& codes, int code)
{
    // Codes stay recorded after their result, so a caller that reuses a code adds no second entry.
    if (!IsInArray(codes, code))
        codes.push_back(code);
}

bool TQXFileChooserAndroid::IsInArray(const TQXRequestCodeArray& codes, int code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// ---- Results ----

TQXFileChooseOperation TQXFileChooserAndroid::GetOperation(int requestCode) const
{
    // Open codes are looked up first, so a code recorded in both lists counts as an open.
    if (IsInArray(FFileOpenCodes, requestCode))
        return qxfcoOpenFile;
    if (IsInArray(FFileCreateCodes, requestCode))
        return qxfcoCreateFile;
    return qxfcoUnknown;
}

void TQXFileChooserAndroid::DoError(int requestCode)
{
    if (OnError)
        OnError(this, requestCode);
}

void TQXFileChooserAndroid::HandleActivityMessage(const TQXPlatformMessage& message)
{
    const auto* result = dynamic_cast<const TQXActivityResultMessage*>(&message);
    // Cancelling is not an error: no event fires.
    if (!result || result->ResultCode == qxActivityResultCanceled)
        return;
    const int code = result->RequestCode;
    const TQXFileChooseOperation operation = GetOperation(code);
    // Without a handler for the operation nothing happens at all, not even `OnError`.
    if ((operation == qxfcoOpenFile && !OnOpenFile) || (operation == qxfcoCreateFile && !OnCreateFile)
        || operation == qxfcoUnknown)
        return;
    // Neither OK (-1) nor cancelled (0): a result code of 1, for instance, ends in `OnError`.
    if (result->ResultCode != qxActivityResultOK) {
        DoError(code);
        return;
    }
    const TQXContentUri uri{result->DataUri};
    const TQXUnicodeString displayName = GetFileName(uri);
    TQXUnicodeString mimeType;
    if (GResolver) {
        try {
            mimeType = GResolver->GetType(uri.Text);
        } catch (...) {
            // A type that cannot be had stays empty.
        }
    }
    const TQXUnicodeString url = QXU_UTF8ToUnicode(uri.Text);
    // A created document is only announced by its URL; nothing is read from it.
    if (operation == qxfcoCreateFile) {
        OnCreateFile(this, code, url, displayName, mimeType, TQXUnicodeString());
        return;
    }
    TQXMemoryStream content;
    // Also refuses an empty URI, so an open that came back OK but without data ends in `OnError`.
    if (!ReadFile(uri, content)) {
        DoError(code);
        return;
    }
    // `content` lives on this stack frame: a handler that wants the bytes later must copy them
    // during the call.
    OnOpenFile(this, code, url, displayName, mimeType, TQXUnicodeString(), &content);
}

// ---- Documents ----

TQXUnicodeString TQXFileChooserAndroid::GetFileName(const TQXContentUri& uri)
{
    if (!GResolver)
        return {};
    try {
        const std::string projection[] = {std::string(qxColumnDisplayName)};
        std::unique_ptr<IQXContentCursor> cursor = GResolver->Query(uri.Text, projection);
        if (!cursor)
            return {};
        TQXUnicodeString name;
        try {
            // The projection asks for one column, hence column 0. A query without rows leaves the
            // name empty.
            if (cursor->MoveToFirst())
                name = cursor->GetString(0);
        } catch (...) {
            CloseAfterFailure(*cursor);
            return {};
        }
        cursor->Close();
        return name;
    } catch (...) {
        return {};
    }
}

bool TQXFileChooserAndroid::ReadFile(fw::UnicodeView url, fw::TStream& content)
{
    const std::optional<TQXContentUri> uri = QXParseContentUri(url);
    return uri && ReadFile(*uri, content);
}

bool TQXFileChooserAndroid::ReadFile(const TQXContentUri& uri, fw::TStream& content)
{
    if (!GResolver || uri.Text.empty())
        return false;
    try {
        std::unique_ptr<IQXContentInput> input = GResolver->OpenInputStream(uri.Text);
        if (!input)
            return false;
        try {
            std::vector<std::uint8_t> buffer(readBlock);
            for (;;) {
                // Reads may be short, so only `count` bytes are appended each time. If every read
                // fills the block, 2,500,000 bytes arrive as 1,048,576, 1,048,576 and 402,848.
                const int count = input->Read(buffer);
                if (count < 1)
                    break;
                // The clamp keeps a count larger than the buffer from reading past its end.
                content.WriteBuffer(
                    buffer.data(), std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size())));
            }
        } catch (...) {
            CloseAfterFailure(*input);
            // Blocks appended before the failure stay in `content`.
            return false;
        }
        input->Close();
        return true;
    } catch (...) {
        return false;
    }
}

bool TQXFileChooserAndroid::WriteFile(fw::UnicodeView url, fw::TStream& content)
{
    const std::optional<TQXContentUri> uri = QXParseContentUri(url);
    return uri && WriteFile(*uri, content);
}

bool TQXFileChooserAndroid::WriteFile(const TQXContentUri& uri, fw::TStream& content)
{
    if (!GResolver || uri.Text.empty())
        return false;
    try {
        // Mode "wt" writes and truncates, so a shorter new text leaves no tail of the old
        // document.
        std::unique_ptr<IQXContentOutput> output = GResolver->OpenOutputStream(uri.Text, "wt");
        if (!output)
            return false;
        try {
            // With size 100 and position 40, 60 bytes are written. A position past the end gives 0
            // instead of a negative number, which the cast to `size_t` would make huge.
            const std::int64_t remaining = std::max<std::int64_t>(content.Size() - content.Position(), 0);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
            content.ReadBuffer(bytes.data(), remaining);
            output->Write(bytes);
        } catch (...) {
            CloseAfterFailure(*output);
            return false;
        }
        // Inside the outer try, so a close that raises makes the whole write answer false.
        output->Close();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace folian
