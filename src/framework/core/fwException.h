#pragma once

// One exception family. Everything that the framework raises derives from `Exception`, so that a caller
// can catch the whole family in one place; the suite's own error type derives from it too.

#include "framework/core/fwString.h"

#include <stdexcept>

namespace fw {

/// The base of every exception that the framework and the suite raise. The message is UTF-8.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) { }
    explicit Exception(UnicodeView message);

    /// The message as UTF-16.
    UnicodeString Message() const;
};

/// A bad index or a bad operation on a list.
class EListError : public Exception {
    using Exception::Exception;
};

/// A stream that ended early or a read that found malformed data.
class EReadError : public Exception {
    using Exception::Exception;
};

/// A write that could not be completed (disk full, closed stream).
class EWriteError : public Exception {
    using Exception::Exception;
};

/// Text that is not a number of the asked kind, or a value outside its range.
class EConvertError : public Exception {
    using Exception::Exception;
};

/// A call that the object's state does not allow.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

/// A checked cast between class references or objects that failed.
class EInvalidCast : public Exception {
    using Exception::Exception;
};

/// A file that cannot be opened, created or closed.
class EFileError : public Exception {
    using Exception::Exception;
};

/// Silent abort: unwinds an operation that the user cancelled. Handlers that report errors ignore it.
class EAbort : public Exception {
    using Exception::Exception;
};

} // namespace fw
