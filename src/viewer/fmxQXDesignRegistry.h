#pragma once

// The settings store of the visual designer: keys of named values, as the designer's settings dialog writes
// them. A viewer that is first named in the designer takes its default reading and saving options from it.
// Without an installed store nothing is read and nothing is written.

#include "foundation/fmxQXStyleTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace folian {

class IQXDesignRegistry {
public:
    virtual ~IQXDesignRegistry() = default;
    /// Opens a key of the current user for reading only; false when it does not exist or cannot be opened.
    virtual bool OpenKeyReadOnly(std::u16string_view key) = 0;
    virtual void CloseKey() = 0;
    /// The value in the open key; nothing when it is missing or of another kind.
    virtual std::optional<int> ReadInteger(std::u16string_view name) = 0;
    virtual std::optional<bool> ReadBool(std::u16string_view name) = 0;
    /// Opens a key of the current user for writing, creating it when it is missing; false when it can be
    /// neither opened nor created.
    virtual bool OpenKey(std::u16string_view key) = 0;
    /// Sets a value in the open key; raises the store's error (an `fw::Exception`) when it cannot be written.
    virtual void WriteInteger(std::u16string_view name, int value) = 0;
    virtual void WriteBool(std::u16string_view name, bool value) = 0;
};

/// The designer's store, or null; the caller keeps it alive while it is installed.
IQXDesignRegistry* QXDesignRegistry();
void QXSetDesignRegistry(IQXDesignRegistry* registry);

/// The key that the designer's settings dialog writes.
inline constexpr std::u16string_view QXDesignRegistryKey = u"Software\\TFolian";

/// The native-format options that the Boolean values "qxf01" to "qxf17" of the key stand for, in that order.
inline constexpr std::array<TQXFOption, 17> QXDesignQXFOptions{qxfoSaveBack, qxfoSaveLayout, qxfoSaveBinary,
    qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoLoadBack, qxfoLoadLayout, qxfoIgnoreUnknownPicFmt,
    qxfoIgnoreUnknownCtrls, qxfoConvUnknownStylesToZero, qxfoConvLargeImageIdxToZero, qxfoSaveDocProperties,
    qxfoLoadDocProperties, qxfoIgnoreUnknownCtrlProperties, qxfoSaveStyleTemplatesOnlyNames, qxfoSaveDocObjects,
    qxfoLoadDocObjects};

/// The name of the value of `QXDesignQXFOptions[index]`: "qxf01" for 0.
std::u16string QXDesignQXFValueName(std::size_t index);

} // namespace folian
