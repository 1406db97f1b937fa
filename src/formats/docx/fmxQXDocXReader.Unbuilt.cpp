#include "formats/docx/fmxQXDocXReader.h"

// Loaders of the side parts that are not built yet: they read nothing.

namespace folian {

bool TQXDocXReader::LoadStyleSheet(const TQXXMLDocumentRef& /*document*/)
{
    return false;
}

bool TQXDocXReader::LoadLists(const TQXXMLDocumentRef& /*document*/)
{
    return false;
}

void TQXDocXReader::CalculateListStyleReferences() { }

} // namespace folian
