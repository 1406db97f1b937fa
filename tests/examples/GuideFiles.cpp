// The samples of the guide's "Loading and saving", word for word (tests/examples/samples.sh checks that),
// each after the headers it includes. GuideDocumentTest.cpp runs them on the report that it builds.

#include "framework/core/fwStream.h"
#include "viewer/fmxFolian.h"

using namespace folian;

/// Saves the document as RTF in memory and reads it into another viewer; false when either way fails.
bool CopyThroughRTF(TCustomFolian& from, TCustomFolian& to)
{
    fw::TMemoryStream stream;
    if (!from.SaveRTFToStream(stream, false))
        return false;
    stream.SetPosition(0);
    to.Clear(); // loading adds to what is there
    const bool loaded = to.LoadRTFFromStream(stream);
    to.Format();
    return loaded;
}

#include "framework/core/fwStrUtils.h"

#include <string>

/// The native format keeps everything the document holds; plain text keeps its words.
bool SaveBoth(TCustomFolian& viewer, const std::string& stem)
{
    return viewer.SaveQXF(fw::Utf8ToUnicode(stem + ".qxf"), false)
        && viewer.SaveText(fw::Utf8ToUnicode(stem + ".txt"), 0, fw::CP_UTF8);
}

bool LoadNative(TCustomFolian& viewer, const std::string& fileName)
{
    viewer.Clear();
    const bool loaded = viewer.LoadQXF(fw::Utf8ToUnicode(fileName));
    viewer.Format();
    return loaded;
}

#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "viewer/fmxFolian.h"

/// For documents that the application trusts: the pictures and style sheets that they name are read
/// from any local path, not only from the document's folder and below it.
void TrustDocumentFiles(TCustomFolian& viewer, bool trusted)
{
    viewer.HTMLReadProperties()->SetReadAnyLocalFile(trusted); // pages
    viewer.RTFReadProperties()->SetReadAnyLocalFile(trusted); // RTF and DOCX
}
