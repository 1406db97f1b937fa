/*
 * Sorts requested font families into those that fontconfig knows, by installation or by a rule of
 * its configuration, and those it treats like a made-up name. `Resolve` answers from a cache; on a
 * miss it checks the installed names first, and then compares the name's substituted pattern with
 * that of `UnknownFamily`. Names that fail both tests share the one `FUnknown` result. The
 * installed names and the reference pattern are read once, on the first miss, and are not
 * refreshed afterwards.
 */
#include "framework/drawing/fwFontFamilies.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwTextEngine.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace fw::drawing {

namespace {

bool IsAscii(std::string_view s)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as below 0x80.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string WithoutBlanks(std::string_view name)
{
    std::string r;
    r.reserve(name.size());
    for (char c : name)
        if (c != ' ')
            r.push_back(c);
    return r;
}

/// An ASCII name as fontconfig compares families: without blanks, in lower case.
std::string Folded(std::string_view name)
{
    // For example, "Liberation Sans" becomes "liberationsans". Bytes beyond ASCII would stay
    // unfolded, so `IsInstalled` looks up only ASCII names this way.
    std::string r = WithoutBlanks(name);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return r;
}

const FcChar8* FcText(const std::string& s)
{
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

/// The pattern of a plain face of the family after the configuration's substitutions, which is where
/// its aliases, preferred families and family-specific settings show.
FcPattern* Substituted(const std::string& family)
{
    // The caller owns the pattern and must destroy it. Everything but the family is fixed, so two
    // results differ only through what the configuration does with the names.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, FcText(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 16);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    return pattern;
}

/// True when the two patterns hold the same values with the same bindings, but for the first family of
/// each, which must still be the one asked for (no rule replaced it).
bool SameButFirstFamily(FcPattern* a, const std::string& aFamily, FcPattern* b, const std::string& bFamily)
{
    // With equal counts, finding each object of `a` in `b` is enough to show that `b` holds
    // nothing extra.
    if (FcPatternObjectCount(a) != FcPatternObjectCount(b))
        return false;
    FcPatternIter ia;
    FcPatternIterStart(a, &ia);
    do {
        const char* object = FcPatternIterGetObject(a, &ia);
        if (!object)
            return false;
        FcPatternIter ib;
        if (!FcPatternFindIter(b, &ib, object))
            return false;
        const int count = FcPatternIterValueCount(a, &ia);
        if (count != FcPatternIterValueCount(b, &ib))
            return false;
        const bool family = std::string_view(object) == FC_FAMILY;
        for (int i = 0; i < count; ++i) {
            FcValue va;
            FcValue vb;
            FcValueBinding ba = FcValueBindingWeak;
            FcValueBinding bb = FcValueBindingWeak;
            // The binding counts as well as the value: a rule that adds the same family strongly
            // instead of weakly changes how fonts match.
            if (FcPatternIterGetValue(a, &ia, i, &va, &ba) != FcResultMatch
                || FcPatternIterGetValue(b, &ib, i, &vb, &bb) != FcResultMatch || ba != bb)
                return false;
            // The first family is expected to differ, being the requested name itself, so each
            // side is checked against its own name. Families that rules appended after it are
            // compared like other values.
            if (family && i == 0) {
                if (va.type != FcTypeString || vb.type != FcTypeString || FcStrCmp(va.u.s, FcText(aFamily)) != 0
                    || FcStrCmp(vb.u.s, FcText(bFamily)) != 0)
                    return false;
            } else if (!FcValueEqual(va, vb)) {
                return false;
            }
        }
    } while (FcPatternIterNext(a, &ia));
    return true;
}

} // namespace

TFamilyResolver::~TFamilyResolver()
{
    if (FUnknownPattern)
        FcPatternDestroy(FUnknownPattern);
}

const TResolvedFamily& TFamilyResolver::Resolve(UnicodeView family)
{
    const UnicodeString asked(family);
    if (auto it = FNames.find(asked); it != FNames.end())
        return it->second;
    // A full cache is emptied as a whole, which ends the life of references returned earlier;
    // callers must not keep one across another `Resolve`.
    if (FNames.size() >= MaxNames)
        FNames.clear();
    if (!FInstalledRead)
        ReadInstalled();
    const std::string name = ToUtf8(family, nullptr);
    // Pango reads a comma as a list of families; such a name is asked for as it stands.
    const bool unknown
        = !name.empty() && name.find(',') == std::string::npos && !IsInstalled(name) && SubstitutedAsUnknown(name);
    // A known name keeps its spelling and gets a lower-case form beside it, blanks included:
    // "DejaVu Sans" gives "DejaVu Sans" and "dejavu sans".
    return FNames.emplace(asked, unknown ? FUnknown : TResolvedFamily{name, ToUtf8(LowerCase(family), nullptr)})
        .first->second;
}

void TFamilyResolver::ReadInstalled()
{
    FInstalledRead = true;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, all, objects)) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* value = nullptr;
            // A font can carry several family names, such as localised ones, so the index runs
            // until fontconfig has no more. The strings belong to the font set and are copied
            // before it is destroyed.
            for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &value) == FcResultMatch; ++n) {
                const std::string_view family(reinterpret_cast<const char*>(value));
                if (IsAscii(family)) {
                    FInstalledKeys.insert(Folded(family));
                    FInstalledAll.push_back(WithoutBlanks(family));
                } else {
                    FInstalledOthers.push_back(WithoutBlanks(family));
                    FInstalledAll.push_back(FInstalledOthers.back());
                }
            }
        }
        FcFontSetDestroy(fonts);
    }
    // The regular and bold fonts of one family list the same name twice. Sorting brings duplicates
    // together, since `std::unique` removes only neighbours.
    for (std::vector<std::string>* names : {&FInstalledOthers, &FInstalledAll}) {
        std::sort(names->begin(), names->end());
        names->erase(std::unique(names->begin(), names->end()), names->end());
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FUnknownPattern = Substituted(std::string(UnknownFamily));
}

bool TFamilyResolver::IsInstalled(const std::string& name) const
{
    // Fontconfig compares families without blanks and case, and its case folding reaches beyond ASCII.
    const std::string blankless = WithoutBlanks(name);
    const auto matches
        = [&](const std::string& installed) { return FcStrCmpIgnoreCase(FcText(blankless), FcText(installed)) == 0; };
    // A non-ASCII name can fold to an ASCII one, as the Kelvin sign folds to "k", so it is
    // compared with the whole list. An ASCII name needs the slow comparison only against the
    // non-ASCII families, as the key set covers the rest.
    if (!IsAscii(name))
        return std::any_of(FInstalledAll.begin(), FInstalledAll.end(), matches);
    return FInstalledKeys.contains(Folded(name))
        || std::any_of(FInstalledOthers.begin(), FInstalledOthers.end(), matches);
}

bool TFamilyResolver::SubstitutedAsUnknown(const std::string& name)
{
    if (!FUnknownPattern)
        return false;
    FcPattern* pattern = Substituted(name);
    // A name that an alias rule mentions gains other families or settings here, so the patterns
    // differ and the name is kept for fontconfig to resolve.
    const bool same = SameButFirstFamily(pattern, name, FUnknownPattern, std::string(UnknownFamily));
    FcPatternDestroy(pattern);
    return same;
}

} // namespace fw::drawing
