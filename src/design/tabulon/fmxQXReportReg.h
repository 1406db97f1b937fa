#pragma once

// The report add-on's design-time plug-in: the generator, the shape control and the data providers on
// the palette, and the editor of report languages.

#include "framework/design/fwPropertyEditors.h"

#include <string_view>

namespace fw {
class TDesignRegistry;
class TStrings;
} // namespace fw

namespace tabulon {

/// The add-on's report page names, kept apart so that they can be translated.
inline constexpr std::string_view TabulonPropertyPageName = "Tabulon";
inline constexpr std::string_view TabulonPropertyDataPageName = "Tabulon Data";

/// The module name under which the plug-in registers.
inline constexpr std::string_view TabulonDesignModule = "TabulonDesign";

/// Counted: the first call decodes the palette pictures, the balancing shut-down frees them.
void QXReportRegStartup();
void QXReportRegShutdown();
/// The palette and the language editor. The unit must have started.
void QXReportRegRegister(fw::TDesignRegistry& registry);

/// Starts the unit and registers, once per registry (see `FolianDesignRegister`); true when it registered.
bool TabulonDesignRegister(fw::TDesignRegistry& registry);
void TabulonDesignUnload(fw::TDesignRegistry& registry);
int TabulonDesignRegisterCount();

/// A string whose value list a descendant fills.
class TQXReportStringProperty : public fw::TStringProperty {
    FW_CLASS(TQXReportStringProperty, fw::TStringProperty)

public:
    using fw::TStringProperty::TStringProperty;
    fw::TPropertyAttributes GetAttributes() const override;
    /// The strings that `GetValueList` gives, in its order.
    std::vector<fw::UnicodeString> GetValues() const override;

protected:
    virtual void GetValueList(fw::TStrings& list) const = 0;
};

/// The language of a report generator: every registered report language, in registration order.
class TQXALanguageProperty : public fw::TStringProperty {
    FW_CLASS(TQXALanguageProperty, fw::TStringProperty)

public:
    using fw::TStringProperty::TStringProperty;
    fw::TPropertyAttributes GetAttributes() const override;
    std::vector<fw::UnicodeString> GetValues() const override;
};

} // namespace tabulon
