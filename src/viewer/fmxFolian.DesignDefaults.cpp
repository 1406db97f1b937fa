// The defaults that a viewer takes from the designer's settings when it is first named in the visual
// designer on Windows: style reading modes, text tags and native-format options.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"
#include "viewer/fmxQXDesignRegistry.h"

#include <array>

namespace folian {
namespace {

IQXDesignRegistry* DesignRegistry = nullptr;

/// "qxf01" to "qxf17", in the order the settings dialog writes them.
constexpr std::array<TQXFOption, 17> DesignQXFOptions{qxfoSaveBack, qxfoSaveLayout, qxfoSaveBinary,
    qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoLoadBack, qxfoLoadLayout, qxfoIgnoreUnknownPicFmt,
    qxfoIgnoreUnknownCtrls, qxfoConvUnknownStylesToZero, qxfoConvLargeImageIdxToZero, qxfoSaveDocProperties,
    qxfoLoadDocProperties, qxfoIgnoreUnknownCtrlProperties, qxfoSaveStyleTemplatesOnlyNames, qxfoSaveDocObjects,
    qxfoLoadDocObjects};

void ReadStyleModes(TCustomFolian& viewer, IQXDesignRegistry& registry)
{
    TQXDataRootProperties& props = *viewer.RootProperties();
    TQXRTFReaderProperties& rtf = *viewer.GetRTFReadProperties();
    const std::optional<int> styles = registry.ReadInteger(u"Styles");
    if (styles && *styles != 0 && *styles != 1 && *styles != 2) {
        props.UseStyleTemplates = false;
        return;
    }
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
    for (std::size_t i = 0; i < DesignQXFOptions.size(); ++i) {
        const char16_t name[] = {u'q', u'x', u'f', char16_t(u'0' + (i + 1) / 10), char16_t(u'0' + (i + 1) % 10), 0};
        const std::optional<bool> on = registry.ReadBool(name);
        if (!on)
            break;
        if (*on)
            props.QXFOptions.Include(DesignQXFOptions[i]);
        else
            props.QXFOptions.Exclude(DesignQXFOptions[i]);
    }
}

} // namespace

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
        if (IQXDesignRegistry* registry = QXDesignRegistry(); registry && fw::Platform() == fw::pfWindows) {
            try {
                ReadDesignDefaults(*this, *registry);
            } catch (const std::exception&) {
            }
        }
        FQXData->State.Include(qxstNameSet);
    }
    Inherited::SetName(value);
}

} // namespace folian
