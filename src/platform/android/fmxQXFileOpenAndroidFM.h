#pragma once

// The file chooser of Android. A request starts the system's document chooser for a result, under the
// caller's request code; the result comes back as a message of the host's message manager, which every
// chooser hears, and a chooser answers only the request codes that it sent. Documents are read and written
// through the host's content resolver by their content URIs.
//
// The chooser speaks to the system through `IQXActivityLauncher` and `IQXContentResolver`, which an
// Android host supplies; without a launcher no request starts, and without a resolver (no application
// context) documents have no name, no type and no content.

#include "platform/fmxQXFileOpenBaseFM.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folian {

/// Result codes of an activity.
inline constexpr int qxActivityResultOK = -1;
inline constexpr int qxActivityResultCanceled = 0;

/// What is asked of the system: an intent of an action, a category and a MIME type, wrapped in the
/// system's chooser with a title, started for a result under a request code.
struct TQXActivityRequest {
    std::string Action;
    std::string Category;
    TQXUnicodeString MimeType;
    /// The title of a document to create; absent for other requests.
    std::optional<TQXUnicodeString> DocumentTitle;
    TQXUnicodeString ChooserTitle;
    int RequestCode = 0;
};

inline constexpr std::string_view qxActionOpenDocument = "android.intent.action.OPEN_DOCUMENT";
inline constexpr std::string_view qxActionGetContent = "android.intent.action.GET_CONTENT";
inline constexpr std::string_view qxActionCreateDocument = "android.intent.action.CREATE_DOCUMENT";
inline constexpr std::string_view qxCategoryOpenable = "android.intent.category.OPENABLE";
/// The display-name column of openable documents.
inline constexpr std::string_view qxColumnDisplayName = "_display_name";

/// A message of the host's message manager.
class TQXPlatformMessage {
public:
    virtual ~TQXPlatformMessage() = default;
};

/// The result of an activity started for a result.
class TQXActivityResultMessage : public TQXPlatformMessage {
public:
    int RequestCode = 0;
    int ResultCode = 0;
    /// The data URI of the result's intent, as text; empty when there is none.
    std::string DataUri;
};

/// Starts activities for results and delivers the host's messages.
class IQXActivityLauncher {
public:
    /// Subscribes a handler to the host's messages; answers its id (0 or more).
    virtual int Subscribe(std::function<void(const TQXPlatformMessage&)> handler) = 0;
    virtual void Unsubscribe(int id) = 0;
    /// The current activity starts the request for a result.
    virtual void StartActivityForResult(const TQXActivityRequest& request) = 0;

protected:
    ~IQXActivityLauncher() = default;
};

/// The rows that a query of the content resolver gives.
class IQXContentCursor {
public:
    virtual ~IQXContentCursor() = default;
    virtual bool MoveToFirst() = 0;
    virtual TQXUnicodeString GetString(int column) = 0;
    virtual void Close() = 0;
};

class IQXContentInput {
public:
    virtual ~IQXContentInput() = default;
    /// Fills the start of the buffer; answers the number of bytes, less than 1 at the end.
    virtual int Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Close() = 0;
};

class IQXContentOutput {
public:
    virtual ~IQXContentOutput() = default;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    virtual void Close() = 0;
};

/// The content resolver of the application context. Every call may raise.
class IQXContentResolver {
public:
    /// The MIME type of a document.
    virtual TQXUnicodeString GetType(std::string_view uri) = 0;
    /// Null when the query gives no cursor.
    virtual std::unique_ptr<IQXContentCursor> Query(std::string_view uri, std::span<const std::string> projection) = 0;
    /// Null when the document cannot be opened.
    virtual std::unique_ptr<IQXContentInput> OpenInputStream(std::string_view uri) = 0;
    virtual std::unique_ptr<IQXContentOutput> OpenOutputStream(std::string_view uri, std::string_view mode) = 0;

protected:
    ~IQXContentResolver() = default;
};

/// Install the Android host's services (null removes them); the caller keeps them alive while installed.
void QXSetActivityLauncher(IQXActivityLauncher* launcher);
void QXSetContentResolver(IQXContentResolver* resolver);

/// A content URI.
struct TQXContentUri {
    std::string Text;
};

/// The URI of a text; nothing for an empty one.
std::optional<TQXContentUri> QXParseContentUri(fw::UnicodeView text);

using TQXRequestCodeArray = std::vector<int>;

enum TQXFileChooseOperation : std::uint8_t { qxfcoUnknown, qxfcoOpenFile, qxfcoCreateFile };

class TQXFileChooserAndroid : public TCustomQXFileChooser {
    FW_CLASS(TQXFileChooserAndroid, TCustomQXFileChooser)

public:
    using TCustomQXFileChooser::TCustomQXFileChooser;
    /// Unsubscribes from the host's messages.
    ~TQXFileChooserAndroid() override;

    /// Start the system's chooser for opening a document, or for getting content; the filter is not used.
    void OpenFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter, const TQXUnicodeString& caption,
        int requestCode) override;
    void GetFileContent(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter,
        const TQXUnicodeString& caption, int requestCode) override;
    /// Starts the system's chooser for creating a document titled `defaultName`; the host writes it
    /// afterwards with `WriteFile`. The filter is not used.
    void CreateFile(const TQXUnicodeString& mimeType, const TQXUnicodeString& filter, const TQXUnicodeString& caption,
        const TQXUnicodeString& defaultName, int requestCode) override;

    /// Append the document's bytes to `content`; false when it cannot be read.
    bool ReadFile(fw::UnicodeView url, fw::TStream& content);
    bool ReadFile(const TQXContentUri& uri, fw::TStream& content);
    /// Write the bytes of `content` from its position to its end over the document; false when it cannot
    /// be written.
    bool WriteFile(fw::UnicodeView url, fw::TStream& content);
    bool WriteFile(const TQXContentUri& uri, fw::TStream& content);
    /// The document's display name; empty when it cannot be had.
    TQXUnicodeString GetFileName(const TQXContentUri& uri);

    bool Subscribed() const { return FMessageSubscriptionID >= 0; }

private:
    void Subscribe();
    void Unsubscribe();
    void HandleActivityMessage(const TQXPlatformMessage& message);
    void DoOpenFile(
        std::string_view action, const TQXUnicodeString& mimeType, const TQXUnicodeString& caption, int requestCode);
    TQXFileChooseOperation GetOperation(int requestCode) const;
    void DoError(int requestCode);
    void AddFileOpenCode(int requestCode) { AddToArray(FFileOpenCodes, requestCode); }
    void AddFileCreateCode(int requestCode) { AddToArray(FFileCreateCodes, requestCode); }
    static void AddToArray(TQXRequestCodeArray& codes, int code);
    static bool IsInArray(const TQXRequestCodeArray& codes, int code);

    int FMessageSubscriptionID = -1;
    IQXActivityLauncher* FLauncher = nullptr; ///< The one subscribed to.
    TQXRequestCodeArray FFileOpenCodes;
    TQXRequestCodeArray FFileCreateCodes;
};

} // namespace folian
