#pragma once

// The property model that the RTF and DOCX readers fill and the importer reads.

#include "formats/rtf/fmxQXRTFProps.Lists.h"
#include "formats/rtf/fmxQXRTFProps.Objects.h"
#include "formats/rtf/fmxQXRTFProps.State.h"
#include "formats/rtf/fmxQXRTFProps.StyleSheet.h"
#include "formats/rtf/fmxQXRTFProps.Tables.h"
#include "formats/rtf/fmxQXRTFProps.Text.h"
#include "formats/rtf/fmxQXRTFProps.Types.h"
