#pragma once

// The RTF reader and the reader base that it shares with the DOCX reader.

#include "formats/rtf/fmxQXRTF.Keywords.h"
#include "formats/rtf/fmxQXRTF.Reader.h"
#include "formats/rtf/fmxQXRTF.WordReader.h"
#include "formats/rtf/fmxQXRTFErr.h"
#include "formats/rtf/fmxQXRTFProps.h"
