#pragma once

// The result of every step of the RTF reader. A read stops at the first code other than `rtf_ec_OK`.

#include "framework/core/fwEnum.h"

#include <cstdint>

namespace folian {

enum TQXRTFErrorCode : std::uint8_t {
    rtf_ec_OK,
    rtf_ec_StackUnderflow, ///< A "}" while no group is open.
    rtf_ec_StackOverflow, ///< A "{" beyond the deepest nesting that the reader accepts.
    rtf_ec_UnmatchedBrace, ///< The input ends while groups are open.
    rtf_ec_InvalidHex, ///< A character of a hexadecimal escape is not a hexadecimal digit.
    rtf_ec_BadTable, ///< A keyword entry of an unknown kind or index.
    rtf_ec_Assertion, ///< The input state has an impossible value.
    rtf_ec_EndOfFile, ///< The input ends directly after a backslash.
    rtf_ec_FileOpenError, ///< The file to read cannot be opened.
    rtf_ec_Exception, ///< An exception escaped the parser.
    rtf_ec_InvalidPicture, ///< Picture or object data that cannot be read.
    rtf_ec_Aborted ///< A text, picture or object handler raised an exception.
};
FW_ENUM_NAMES(TQXRTFErrorCode, rtf_ec_OK, rtf_ec_StackUnderflow, rtf_ec_StackOverflow, rtf_ec_UnmatchedBrace,
    rtf_ec_InvalidHex, rtf_ec_BadTable, rtf_ec_Assertion, rtf_ec_EndOfFile, rtf_ec_FileOpenError, rtf_ec_Exception,
    rtf_ec_InvalidPicture, rtf_ec_Aborted)

} // namespace folian
