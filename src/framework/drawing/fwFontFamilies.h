#pragma once

// Internal to the drawing folder: which family a face is made from. A document may name thousands of
// families that are not installed, and fontconfig gives every one of them the same fonts; but each
// would cost Pango a fontset of its own, a sort of all fonts and faces of its own. A family that no
// installed font bears, and that fontconfig's configuration treats as it treats any other unknown name,
// is therefore made from one stand-in name, and all such families share their faces. Every other
// family is asked for as it is named, so that it finds what fontconfig finds for it.
//
// Invariant: two names that resolve to the same key give the same fonts, in the same order, from
// fontconfig. One resolver serves one thread: its text engine's.

#include "framework/core/fwString.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _FcPattern FcPattern; // NOLINT(bugprone-reserved-identifier): fontconfig names it so; must match

namespace fw::drawing {

/// A family as a face is made from it.
struct TResolvedFamily {
    std::string Name; ///< What Pango is asked for, in UTF-8.
    std::string Key; ///< Lower case; names with the same key share their faces.
};

class TFamilyResolver {
public:
    /// The name that stands in for every unknown family; no font bears it.
    static constexpr std::string_view UnknownFamily = "Folian Unknown Family";

    TFamilyResolver() = default;
    ~TFamilyResolver();
    TFamilyResolver(const TFamilyResolver&) = delete;
    TFamilyResolver& operator=(const TFamilyResolver&) = delete;

    /// Each name is resolved once; a name costs fontconfig a substitution the first time only.
    const TResolvedFamily& Resolve(UnicodeView family);

private:
    /// Beyond this many names the kept resolutions are dropped, so that a long-running process that
    /// reads many documents does not keep every name it has seen.
    static constexpr std::size_t MaxNames = 65536;

    void ReadInstalled();
    bool IsInstalled(const std::string& name) const;
    bool SubstitutedAsUnknown(const std::string& name);

    bool FInstalledRead = false;
    // Installed families: the ASCII ones folded as fontconfig compares them, and all of them, and those
    // beyond ASCII, without their blanks.
    std::unordered_set<std::string> FInstalledKeys;
    std::vector<std::string> FInstalledAll;
    std::vector<std::string> FInstalledOthers;
    FcPattern* FUnknownPattern = nullptr; ///< The stand-in's pattern after the configuration's substitutions.
    /// Its key is not in lower case, so no name's key can equal it.
    TResolvedFamily FUnknown{std::string(UnknownFamily), std::string(UnknownFamily)};
    std::unordered_map<UnicodeString, TResolvedFamily> FNames;
};

} // namespace fw::drawing
