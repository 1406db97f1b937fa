#include "graphics/fmxQXGraphicFuncsFM.h"

#include "framework/drawing/fwBitmap.h"

#include <array>

namespace folian {

namespace {

std::unique_ptr<fw::TBitmap> DecodeRest(fw::TStream& stream)
{
    std::int64_t start = stream.Position();
    try {
        std::int64_t remaining = stream.Size() - start;
        auto bytes = stream.ReadBytes(remaining > 0 ? remaining : 0);
        auto bitmap = std::make_unique<fw::TBitmap>();
        bitmap->LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        return bitmap;
    } catch (const fw::Exception&) {
        stream.SetPosition(start);
        return nullptr;
    }
}

struct TCharsetIdent {
    std::int32_t Value;
    std::string_view Ident;
};

constexpr std::array<TCharsetIdent, 18> CharsetIdents = {{{0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET"}, {77, "MAC_CHARSET"}, {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"}, {134, "GB2312_CHARSET"}, {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"}, {177, "HEBREW_CHARSET"}, {178, "ARABIC_CHARSET"}, {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"}, {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"}}};

} // namespace

std::unique_ptr<fw::TBitmap> QXLoadGraphicFromStream(fw::TStream& stream)
{
    return DecodeRest(stream);
}

std::unique_ptr<fw::TBitmap> QXLoadGraphicFromFile(const std::filesystem::path& fileName)
{
    fw::TFileStream file(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
    return DecodeRest(file);
}

void QXSetColorToBitmap(fw::TBitmap& bitmap, fw::TAlphaColor color)
{
    auto pixel = fw::PremultiplyColor(color);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            row[x] = pixel;
    }
}

void QXMakeBitmapTransparent(fw::TBitmap& bitmap)
{
    QXSetColorToBitmap(bitmap, 0);
}

bool CharsetToIdent(std::int32_t charset, std::string& ident)
{
    for (const auto& entry : CharsetIdents)
        if (entry.Value == charset) {
            ident = entry.Ident;
            return true;
        }
    return false;
}

bool IdentToCharset(std::string_view ident, std::int32_t& charset)
{
    for (const auto& entry : CharsetIdents)
        if (entry.Ident == ident) {
            charset = entry.Value;
            return true;
        }
    return false;
}

} // namespace folian
