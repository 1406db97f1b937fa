// The defaults that a viewer takes from the designer's settings when it is first named in the visual
// designer: style reading modes, text tags and native-format options.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwScopeGuard.h"
#include "viewer/fmxQXDesignRegistry.h"

namespace folian {
namespace {

// Holds the designer's settings store and applies it once to a new viewer. Naming a viewer at
// design time leads from SetName to ReadDesignDefaults, which opens the key, reads the style
// modes, then the tag option and the native-format options. The store is a plain pointer set from
// outside, so it must outlive its use here; with a null pointer no defaults are read.
IQXDesignRegistry* DesignRegistry = nullptr;

void ReadStyleModes(TCustomFolian& viewer, IQXDesignRegistry& registry)
{
    TQXDataRootProperties& props = *viewer.RootProperties();
    TQXRTFReaderProperties& rtf = *viewer.GetRTFReadProperties();
    const std::optional<int> styles = registry.ReadInteger(u"Styles");
    // A value other than 0, 1 or 2 turns style templates off and leaves the read modes as they
    // were.
    if (styles && *styles != 0 && *styles != 1 && *styles != 2) {
        props.UseStyleTemplates = false;
        return;
    }
    // A missing value compares unequal to 0 and so selects merging, as 1 and 2 do. Templates go on
    // for 2, off for 0 and 1, and stay untouched when the value is missing.
    const bool map = styles == 0;
    props.QXFTextStylesReadMode = map ? qxf_sInsertMap : qxf_sInsertMerge;
    props.QXFParaStylesReadMode = props.QXFTextStylesReadMode;
    if (map) {
        props.QXFOptions.Exclude(qxfoSaveTextStyles);
        props.QXFOptions.Exclude(qxfoSaveParaStyles);
    } else {
        props.QXFOptions.Include(qxfoSaveTextStyles);
        props.QXFOptions.Include(qxfoSaveParaStyles);
    }
    rtf.SetTextStyleMode(map ? qxrsUseClosest : qxrsAddIfNeeded);
    rtf.SetParaStyleMode(map ? qxrsUseClosest : qxrsAddIfNeeded);
    if (styles)
        props.UseStyleTemplates = *styles == 2;
}

void ReadDesignDefaults(TCustomFolian& viewer, IQXDesignRegistry& registry)
{
    if (!registry.OpenKeyReadOnly(QXDesignRegistryKey))
        return;
    // Closes the key on every way out, including an exception from one of the reads.
    fw::ScopeGuard close([&] { registry.CloseKey(); });
    ReadStyleModes(viewer, registry);
    if (const std::optional<int> tags = registry.ReadInteger(u"Tags")) {
        TQXOptions options = viewer.Options();
        if (*tags == 0)
            options.Exclude(qxoTagsArePChars);
        else if (*tags == 1)
            options.Include(qxoTagsArePChars);
        viewer.SetOptions(options);
    }
    TQXDataRootProperties& props = *viewer.RootProperties();
    // The first missing value ends the loop, so the options after it keep their current state.
    for (std::size_t i = 0; i < QXDesignQXFOptions.size(); ++i) {
        const std::optional<bool> on = registry.ReadBool(QXDesignQXFValueName(i));
        if (!on)
            break;
        if (*on)
            props.QXFOptions.Include(QXDesignQXFOptions[i]);
        else
            props.QXFOptions.Exclude(QXDesignQXFOptions[i]);
    }
}

} // namespace

std::u16string QXDesignQXFValueName(std::size_t index)
{
    // Names count from 1 with two digits: index 0 gives qxf01 and index 11 gives qxf12. Beyond 99
    // the hundreds are dropped, so index 99 would give qxf00.
    const std::size_t number = index + 1;
    return {
        u'q', u'x', u'f', static_cast<char16_t>(u'0' + number / 10 % 10), static_cast<char16_t>(u'0' + number % 10)};
}

IQXDesignRegistry* QXDesignRegistry()
{
    return DesignRegistry;
}

void QXSetDesignRegistry(IQXDesignRegistry* registry)
{
    DesignRegistry = registry;
}

void TCustomFolian::SetName(fw::UnicodeView value)
{
    const fw::TComponentState state = ComponentState();
    if (state.Has(fw::csDesigning) && !state.Has(fw::csLoading) && Name().empty() && FQXData
        && !FQXData->State.Has(qxstNameSet)) {
        // A store that cannot be read only leaves the defaults alone.
        if (IQXDesignRegistry* registry = QXDesignRegistry()) {
            try {
                ReadDesignDefaults(*this, *registry);
            } catch (const std::exception&) {
            }
        }
        // Set even if there was no store or reading failed, so the defaults are tried once per
        // document and never override later changes.
        FQXData->State.Include(qxstNameSet);
    }
    // The name is set last because the test above depends on the old one still being empty.
    Inherited::SetName(value);
}

} // namespace folian
