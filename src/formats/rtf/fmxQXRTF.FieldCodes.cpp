// Recognising the built-in field kinds in a field instruction, and loading linked pictures.

#include "formats/rtf/fmxQXRTF.WordReader.h"

#include "foundation/fmxQXDocumentFiles.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"

#include <optional>

namespace folian {

namespace {

/// The largest picture file that a document may link.
constexpr std::int64_t MaxLinkedPictureSize = std::int64_t{64} * 1024 * 1024;

/// The picture in the file that a document links, or nothing. Only a regular file of bounded size is read: a
/// document may name a device, a pipe or a folder, and reading those would hang or never end. And only one
/// that `files` allows: a document from outside may name any file on the machine.
fw::Owned<TQXGraphicFM> LoadLinkedPicture(const TQXDocumentFiles& files, fw::UnicodeView path)
{
    if (path.empty())
        return nullptr;
    const std::optional<fw::RawByteString> bytes = files.Read(path, MaxLinkedPictureSize);
    if (!bytes)
        return nullptr;
    fw::TByteViewStream stream(*bytes);
    return QXGraphicHandler().LoadFromStream(stream);
}

bool StartsWith(fw::UnicodeView s, fw::UnicodeView prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Only the head is upper-cased: every kind is asked for every field, and instructions can be long.
bool UpperStartsWith(fw::UnicodeView s, fw::UnicodeView prefix)
{
    return StartsWith(fw::UpperCase(s.substr(0, prefix.size())), prefix);
}

bool Contains(fw::UnicodeView s, fw::UnicodeView piece)
{
    return s.find(piece) != fw::UnicodeView::npos;
}

// The first of `names` found after "\* " (then after "\*" alone), in the order of `order`; -1 for none.
template <std::size_t N> int FindFormatName(fw::UnicodeView s, const fw::UnicodeView (&names)[N], bool backwards)
{
    for (fw::UnicodeView prefix : {fw::UnicodeView(u"\\* "), fw::UnicodeView(u"\\*")})
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t i = backwards ? N - 1 - k : k;
            fw::UnicodeString wanted(prefix);
            wanted += names[i];
            if (Contains(s, wanted))
                return static_cast<int>(i);
        }
    return -1;
}

// A picture with neither width nor height counts as none.
fw::Owned<TQXGraphicFM> NonEmpty(fw::Owned<TQXGraphicFM> graphic)
{
    if (graphic && graphic->Width() == 0 && graphic->Height() == 0)
        graphic.reset();
    return graphic;
}

// Every run of backslashes becomes one, in a single pass: an instruction can be megabytes long.
void CollapseBackslashRuns(fw::UnicodeString& s)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] != u'\\' || kept == 0 || s[kept - 1] != u'\\')
            s[kept++] = s[i];
    s.resize(kept);
}

} // namespace

std::filesystem::path QXRTFLocationToPath(fw::UnicodeView location)
{
    fw::UnicodeString path(location);
    if (fw::Platform() != fw::pfWindows)
        for (char16_t& c : path)
            if (c == u'\\')
                c = u'/';
    return std::filesystem::path(path);
}

// First argument

TQXFieldCommandValue TCustomQXMSWordReader::GetFieldCommandValueEx(fw::UnicodeView fieldCode, bool ignorePrefixes)
{
    TQXFieldCommandValue result;
    const int length = static_cast<int>(fieldCode.size());
    // 1-based access, as the positions of the result are.
    auto at = [&](int i) { return fieldCode[std::size_t(i - 1)]; };
    for (int i = 2; i <= length; ++i) {
        const char16_t c = at(i);
        if (c != u' ' && c != u'\\' && at(i - 1) == u' ') {
            const bool quoted = c == u'"';
            int end = length + 1;
            for (int e = i + 1; e <= length; ++e)
                if (at(e) == u' ' && (!quoted || (e > i + 1 && at(e - 1) == u'"' && at(e - 2) != u'\\'))) {
                    end = e;
                    break;
                }
            result.StartIndex = i;
            result.Len = end - i;
            result.Value = fieldCode.substr(std::size_t(i - 1), std::size_t(end - i));
            if (result.Value.size() >= 2 && result.Value.front() == u'"')
                result.Value = result.Value.substr(1, result.Value.size() - 2);
            return result;
        }
        if (!ignorePrefixes && c == u'\\' && i < length && at(i + 1) != u'\\' && at(i + 1) != u'"')
            return result;
    }
    return result;
}

TQXUnicodeString TCustomQXMSWordReader::GetFieldCommandValue(fw::UnicodeView fieldCode)
{
    return GetFieldCommandValueEx(fieldCode, true).Value;
}

// Linked pictures

TQXRTFExternalPicture TCustomQXMSWordReader::GetExternalPicture()
{
    TQXRTFExternalPicture result;
    TQXUnicodeString s = fw::Trim(GetCurFieldCode());
    if (s.empty())
        return result;
    if (s.front() == u'\\')
        s.erase(0, 1);
    if (!UpperStartsWith(s, u"INCLUDEPICTURE") && !UpperStartsWith(s, u"IMPORT"))
        return result;
    s = GetFieldCommandValue(s);
    if (s.empty())
        return result;
    CollapseBackslashRuns(s);
    if (!BasePath.empty() && (BasePath.back() == u'\\' || BasePath.back() == u'/')
        && (s.front() == u'\\' || s.front() == u'/'))
        s.erase(0, 1);

    // Asks the host, then loads the file itself.
    auto load = [this](const TQXUnicodeString& location, bool& invalid) {
        invalid = false;
        fw::Owned<TQXGraphicFM> graphic;
        if (OnImportPicture)
            OnImportPicture(this, location, graphic, invalid);
        if (!graphic)
            graphic = LoadLinkedPicture({BasePath, ReadAnyLocalFile}, QXRTFLocationToPath(location).u16string());
        return NonEmpty(std::move(graphic));
    };

    try {
        result.Location = Contains(s, u":") ? s : BasePath + s;
        result.Location = QX_DecodeFileURL(result.Location);
        result.Graphic = load(result.Location, result.Invalid);
        if (!result.Graphic || result.Invalid) {
            TQXUnicodeString decoded = QX_DecodeURL(result.Location, false);
            if (decoded != result.Location) {
                result.Location = std::move(decoded);
                bool invalid = false;
                if (fw::Owned<TQXGraphicFM> second = load(result.Location, invalid)) {
                    result.Graphic = std::move(second);
                    result.Invalid = invalid;
                }
            }
        }
        if (result.Graphic)
            QXGraphicHandler().AfterImportGraphic(result.Graphic.get());
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (const std::exception&) {
        // Loading a linked picture never fails the read; what was reached is kept.
    }
    return result;
}

// Symbols

std::optional<TQXRTFSymbolField> TCustomQXMSWordReader::GetSymbolFromField()
{
    TQXUnicodeString s = fw::Trim(GetCurFieldCode());
    if (!UpperStartsWith(s, u"SYMBOL"))
        return std::nullopt;
    s = fw::Trim(fw::Copy(s, 8, int(s.size())));
    const std::size_t blank = s.find(u' ');
    if (blank == s.npos)
        return std::nullopt;
    TQXRTFSymbolField symbol;
    symbol.Code = fw::StrToInt(fw::UnicodeView(s).substr(0, blank));

    if (const std::size_t f = s.find(u"\\f"); f != s.npos) {
        fw::UnicodeView name = fw::UnicodeView(s).substr(std::min(s.size(), f + 3));
        if (!name.empty() && name.front() == u'"') {
            name.remove_prefix(1);
            const std::size_t close = name.find(u'"');
            if (close == name.npos)
                return std::nullopt;
            name = name.substr(0, close);
        } else if (const std::size_t end = name.find(u' '); end != name.npos)
            name = name.substr(0, end);
        symbol.FontName = name;
    }
    symbol.IsUnicode = Contains(s, u"\\u");
    if (const std::size_t sz = s.find(u"\\s"); sz != s.npos) {
        fw::UnicodeView size = fw::UnicodeView(s).substr(std::min(s.size(), sz + 3));
        size = size.substr(0, size.find(u' '));
        symbol.SizeDouble = fw::Round(fw::StrToFloat(size) * 2);
    }
    return symbol;
}

// Sequences

std::optional<TQXRTFSeqField> TCustomQXMSWordReader::GetSeqFromField()
{
    TQXUnicodeString s = fw::Trim(GetCurFieldCode());
    if (!UpperStartsWith(s, u"SEQ"))
        return std::nullopt;
    TQXRTFSeqField seq;
    const TQXFieldCommandValue name = GetFieldCommandValueEx(s, true);
    seq.Name = name.Value;
    if (name.StartIndex > 0)
        fw::Delete(s, name.StartIndex, name.Len);
    fw::Delete(s, 1, 3);

    static constexpr fw::UnicodeView formats[] = {u"alphabetic", u"ALPHABETIC", u"roman", u"ROMAN"};
    static constexpr TQXRTFSeqType types[]
        = {rtf_seqLowerAlpha, rtf_seqUpperAlpha, rtf_seqLowerRoman, rtf_seqUpperRoman};
    const int format = FindFormatName(s, formats, false);
    seq.NumberingType = format < 0 ? rtf_seqDecimal : types[format];

    if (const std::size_t r = s.find(u"\\r "); r != s.npos) {
        std::size_t end = r + 3;
        while (end < s.size() && s[end] >= u'0' && s[end] <= u'9')
            ++end;
        if (end > r + 3) {
            seq.Reset = true;
            seq.StartFrom = fw::StrToInt(fw::UnicodeView(s).substr(r + 3, end - r - 3));
        }
    }
    return seq;
}

// Page numbers and counts

std::optional<std::pair<bool, TQXRTFPageNumberType>> TCustomQXMSWordReader::GetPageNumberOrCountFromField()
{
    TQXUnicodeString s = fw::Trim(GetCurFieldCode());
    const TQXUnicodeString upper = fw::UpperCase(fw::UnicodeView(s).substr(0, 8));
    if (StartsWith(upper, u"PAGEREF"))
        return std::nullopt;
    bool isPageNumber;
    if (StartsWith(upper, u"PAGE")) {
        isPageNumber = true;
        s.erase(0, 4);
    } else if (StartsWith(upper, u"NUMPAGES")) {
        isPageNumber = false;
        s.erase(0, 8);
    } else
        return std::nullopt;

    static constexpr fw::UnicodeView formats[]
        = {u"Arabic", u"ArabicDash", u"alphabetic", u"ALPHABETIC", u"roman", u"ROMAN"};
    static constexpr TQXRTFPageNumberType types[] = {
        rtf_pntDecimal, rtf_pntDecimalDash, rtf_pntLowerAlpha, rtf_pntUpperAlpha, rtf_pntLowerRoman, rtf_pntUpperRoman};
    // Backwards, so that "ArabicDash" is found before "Arabic".
    const int format = FindFormatName(s, formats, true);
    return std::pair(isPageNumber, format < 0 ? rtf_pntDefault : types[format]);
}

bool TCustomQXMSWordReader::GetPageCountFromField()
{
    const TQXUnicodeString s = fw::Trim(GetCurFieldCode());
    return UpperStartsWith(s, u"DOCPROPERTY") && GetFieldCommandValueEx(s, true).Value == u"Pages";
}

} // namespace folian
