#pragma once

// What every writer of a DOCX package shares: the part being written, the relations that each part
// collects (hyperlinks, pictures, image-list pictures), the running counters of the package, and the
// note bodies gathered while the document is written. One `TQXDocXSavingData` lives for one save; items,
// tables and notes receive it by reference.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwStream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {
class TImageList;
}

namespace folian {

class TQXGraphicFM;
class TQXMarkerItemInfo;
class TQXZipPacker;

/// The part whose content is being written: it chooses the relation catalog that takes hyperlinks and
/// pictures. The header/footer index i (0..5: header, footer, first-page header and footer, even-page
/// header and footer) is the part `qxdocxpHeader` + i.
FW_ENUM(TQXDocXPart, std::uint8_t, qxdocxpMain, qxdocxpNumbering, qxdocxpFootnotes, qxdocxpEndnotes, qxdocxpHeader,
    qxdocxpFooter, qxdocxpHeader1, qxdocxpFooter1, qxdocxpHeaderEven, qxdocxpFooterEven)
using TQXDocXParts = fw::Set<TQXDocXPart>;
inline constexpr int QXDocXPartCount = 10;

/// The part of header/footer index 0..5.
constexpr TQXDocXPart QXDocXHeaderFooterPart(int index)
{
    return static_cast<TQXDocXPart>(qxdocxpHeader + index);
}
/// "header", "footer", "headerFirstPage", ...: the file name of a header/footer part without ".xml".
fw::ByteView QXDocXHeaderFooterName(int index);

/// The forms in which image-list pictures are stored.
FW_ENUM(TQXDocXImageListPicType, std::uint8_t, qxdxilptBitmap, qxdxilptIcon, qxdxilptPng)

/// One image list used by the save and, for each of its images, the parts that show it.
struct TQXDocXImageListItem {
    const fw::TImageList* ImageList = nullptr; ///< Not owned.
    TQXDocXImageListPicType PicsType = qxdxilptPng;
    std::vector<TQXDocXParts> SavedIndices; ///< One entry per image of the list.
};

/// The relations of one part, in the order in which they were met; the relation id of entry n is
/// "hrId" or "prId" followed by n + 1.
struct TQXDocXRelationCatalog {
    std::vector<TQXUnicodeString> Hyperlinks;
    std::vector<TQXAnsiString> Images; ///< File names below "word/media/".

    bool IsEmpty() const { return Hyperlinks.empty() && Images.empty(); }
};

/// The picture to store in place of `graphic`: bitmaps and icons become PNG (where PNG can be written);
/// null when the picture is stored as it is.
fw::Owned<TQXGraphicFM> QXDocXConvertGraphic(const TQXGraphicFM& graphic);

class TQXDocXSavingData {
public:
    /// The packer stays the caller's and must outlive the saving data.
    explicit TQXDocXSavingData(TQXZipPacker& zip) : FZip(zip) { }
    TQXDocXSavingData(const TQXDocXSavingData&) = delete;
    TQXDocXSavingData& operator=(const TQXDocXSavingData&) = delete;

    TQXZipPacker& Zip() { return FZip; }

    TQXDocXRelationCatalog& CurCatalog() { return GetCatalogs(CurPart); }
    TQXDocXRelationCatalog& GetCatalogs(TQXDocXPart part) { return FCatalogs[part]; }
    const std::vector<TQXDocXImageListItem>& ImageLists() const { return FImageLists; }

    /// Stores the picture in its own format as "word/media/" + `fileName`. EFolianError "Error while
    /// saving image to DocX" when the package refuses it.
    void AddGraphic(const TQXGraphicFM& graphic, fw::ByteView fileName);
    /// Stores image `index` of `imageList`, drawn at `width` x `height` pixels as PNG, the first time any
    /// part uses it, and records that the current part does. False, with both results empty, for an image
    /// that the list does not have.
    bool AddImageListImage(const fw::TImageList* imageList, int index, int width, int height, TQXAnsiString& fileName,
        TQXAnsiString& relId);
    /// True when the part shows some image of some image list.
    bool HasImageListImagesFor(TQXDocXPart part) const;

    /// The numbering instance (numId) of a restarting list marker, given once when the numbering part is
    /// written; 0 for a marker that has none. Paragraphs and the numbering part read the same map.
    int RestartNumId(const TQXMarkerItemInfo* marker) const;
    void SetRestartNumId(const TQXMarkerItemInfo* marker, int numId) { FRestartNumIds[marker] = numId; }

    TQXDocXPart CurPart = qxdocxpMain;
    bool HasNumPics = false; ///< The numbering part has picture bullets, and so relationships.
    bool HasBitmaps = false, HasIcons = false, HasPng = false; ///< Image-list pictures stored in that form.
    bool CurInTextBox = false; ///< A text box's content is being written: footnotes are left out.
    bool SavePageBreakBeforePara = false; ///< The next paragraph written breaks the page before it.
    int BookmarkIndex = 0; ///< The next bookmark id.
    int ImageIndex = 0; ///< Pictures stored so far; file names take the next number.
    int DrawingIndex = 0; ///< Running id of drawing objects.
    int BreakIndex = 0; ///< Running id of horizontal lines.
    int NoteBookmarkIndex = 0; ///< The bookmark around the current sidenote's number.
    /// The numId of each list style's plain instance, which markers that do not restart use.
    std::vector<int> ListOverrideOffsetsList2;
    int FootnoteIndex = 0, EndnoteIndex = 0; ///< Notes written so far, and their ids.
    /// The bodies of the notes, in the order written; made by the first note.
    std::unique_ptr<fw::TMemoryStream> FootnotesStream, EndnotesStream;
    TQXAnsiString SectProps; ///< Header and footer references of the main section.
    bool CallProgress = false; ///< The main document reports progress, which must be ended.

private:
    /// The record of `imageList` in the form `picType` (appended when missing), and whether image `index`
    /// is still to be stored; the current part is added to the image's parts.
    int GetImageListImageInfo(const fw::TImageList* imageList, int index, TQXDocXImageListPicType picType, bool& store);

    TQXZipPacker& FZip;
    std::array<TQXDocXRelationCatalog, QXDocXPartCount> FCatalogs;
    std::vector<TQXDocXImageListItem> FImageLists;
    std::unordered_map<const TQXMarkerItemInfo*, int> FRestartNumIds;
};

} // namespace folian
