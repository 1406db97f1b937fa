/*
 * Stores exception messages as UTF-8 in the standard base, converting from and to UTF-16.
 */
#include "framework/core/fwException.h"

#include "framework/core/fwStrUtils.h"

namespace fw {

Exception::Exception(UnicodeView message) : std::runtime_error(UnicodeToUtf8(message)) { }

UnicodeString Exception::Message() const
{
    return Utf8ToUnicode(what());
}

} // namespace fw
