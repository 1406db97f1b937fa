#pragma once

// The designer interface: what a visual designer offers the design-time plug-ins of a component suite,
// and what they register with it.
//
// A plug-in's `Register` puts component classes on named palette pages (each with three images, named
// after the class in upper case, alone and followed by "16" and "24"), binds component editors to
// classes, property editors to property types (optionally only on one class and its descendants, and
// only for one property name) and lists properties in categories. `TDesignRegistry` keeps all of it in
// registration order, tagged with the module that registered it, and answers the designer's lookups.
//
// While it runs, an editor talks to the designer through `IDesigner`: it says that the form changed and
// asks for the designer's editor of a collection or of lines of text.

#include "framework/core/fwObject.h"
#include "framework/core/fwString.h"
#include "framework/design/fwComponentEditors.h"
#include "framework/design/fwPropertyEditors.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TCollection;
class TComponent;
class TPersistent;
class TStrings;

// The designer's own property categories, which plug-ins use by these names.
inline constexpr std::string_view sLocalizableCategoryName = "Localizable";
inline constexpr std::string_view sInputCategoryName = "Input";
inline constexpr std::string_view sVisualCategoryName = "Visual";
inline constexpr std::string_view sLegacyCategoryName = "Legacy";
inline constexpr std::string_view sHelpCategoryName = "Help and Hints";
inline constexpr std::string_view sDragNDropCategoryName = "Drag and Drop";

/// A palette picture: `Width` × `Height` pixels, rows top down, each 0xAARRGGBB (not premultiplied).
struct TPaletteImage {
    int Width = 0;
    int Height = 0;
    std::span<const std::uint32_t> Pixels;
};

/// A palette picture as a generator writes it: one character per pixel, '0' to '3', indexing `Colors`.
struct TIndexedPaletteImage {
    std::string_view Name;
    int Width = 0;
    int Height = 0;
    std::array<std::uint32_t, 4> Colors{};
    std::string_view Pixels;
};

class TDesignRegistry;

/// Decoded palette pictures, which a plug-in keeps while it is loaded (the registry refers to them).
class TPaletteImageStore {
public:
    /// Decodes the pictures; a character outside '0' to '3' is clear, and missing pixels are clear.
    explicit TPaletteImageStore(std::span<const TIndexedPaletteImage> images);
    /// Registers every picture under its name.
    void RegisterAll(TDesignRegistry& registry) const;

private:
    struct TDecoded {
        std::string_view Name;
        int Width = 0;
        int Height = 0;
        std::vector<std::uint32_t> Pixels;
    };
    std::vector<TDecoded> FImages;
};

/// What the designer offers a running editor.
class IDesigner {
public:
    virtual ~IDesigner() = default;
    /// The form changed: the designer marks it unsaved and refreshes what shows it.
    virtual void Modified() = 0;
    /// Opens the designer's editor of the collection that the property `propName` of `owner` holds.
    virtual void ShowCollectionEditor(TPersistent& owner, std::string_view propName, TCollection& collection) = 0;
    /// Lets the user edit `lines` in the designer's lines editor, titled `caption`; true when the user
    /// confirmed the edit, and `lines` then holds the result.
    virtual bool EditStrings(UnicodeView caption, TStrings& lines) = 0;
    /// Where the designer finds editors.
    virtual const TDesignRegistry& Registry() const = 0;

protected:
    IDesigner() = default;
    IDesigner(const IDesigner&) = default;
    IDesigner& operator=(const IDesigner&) = default;
};

/// Every registration of the loaded plug-ins, and the designer's lookups over them.
class TDesignRegistry {
public:
    /// A palette page and its components in palette order.
    struct TPalettePage {
        std::string Name;
        std::vector<ClassRef<TComponent>> Components;
    };
    struct TComponentEditorBinding {
        ClassRef<TComponent> ComponentClass;
        ClassRef<TComponentEditor> Editor;
        std::string Module;
    };
    /// `ComponentClass` null for every class; `PropName` empty for every property of the type.
    struct TPropertyEditorBinding {
        std::string TypeName;
        ClassRef<TPersistent> ComponentClass;
        std::string PropName;
        ClassRef<TPropertyEditor> Editor;
        std::string Module;
    };
    struct TCategoryBinding {
        std::string Category;
        ClassRef<TPersistent> ComponentClass;
        std::vector<std::string> PropNames;
        std::string Module;
    };
    struct TNamedImage {
        std::string Name;
        TPaletteImage Image;
        std::string Module;
    };

    TDesignRegistry() = default;
    TDesignRegistry(const TDesignRegistry&) = delete;
    TDesignRegistry& operator=(const TDesignRegistry&) = delete;
    virtual ~TDesignRegistry() = default;

    // --- Registration (what plug-ins call)

    /// Marks the module as loaded and tags the registrations that follow with its name, until the next call.
    void BeginModule(std::string_view module);
    /// True from `BeginModule` of the module until it is unloaded.
    bool IsModuleLoaded(std::string_view module) const;
    /// Appends the classes to the page, which is made after the existing pages when it is new.
    virtual void RegisterComponents(std::string_view page, std::span<const ClassRef<TComponent>> classes);
    /// A palette picture under its resource name ("TQXSTYLE16"); a later one of the same name replaces it.
    virtual void RegisterPaletteImage(std::string_view name, const TPaletteImage& image);
    virtual void RegisterComponentEditor(ClassRef<TComponent> componentClass, ClassRef<TComponentEditor> editor);
    virtual void RegisterPropertyEditor(std::string_view typeName, ClassRef<TPersistent> componentClass,
        std::string_view propName, ClassRef<TPropertyEditor> editor);
    /// Lists the properties of the class (and of its descendants) in the category; a property may be in
    /// several categories.
    virtual void RegisterPropertiesInCategory(
        std::string_view category, ClassRef<TPersistent> componentClass, std::span<const std::string_view> propNames);
    /// Undoes every registration of the module, as the designer does when it unloads a plug-in.
    void UnloadModule(std::string_view module);

    // --- What is registered, in registration order

    const std::vector<TPalettePage>& Pages() const { return FPages; }
    const std::vector<TComponentEditorBinding>& ComponentEditors() const { return FComponentEditors; }
    const std::vector<TPropertyEditorBinding>& PropertyEditors() const { return FPropertyEditors; }
    const std::vector<TCategoryBinding>& Categories() const { return FCategories; }
    const std::vector<TNamedImage>& Images() const { return FImages; }

    // --- Lookups

    /// The palette picture of that resource name (ASCII case ignored), or null.
    const TPaletteImage* FindPaletteImage(std::string_view name) const;
    /// The editor bound to the nearest class of the component's ancestry (the later binding of two for
    /// one class); `TDefaultEditor` when none is.
    ClassRef<TComponentEditor> FindComponentEditor(const TClassInfo* componentClass) const;
    /// The registered editor of the property on objects of the class, or null when none fits. A binding
    /// fits when its type is the property's type name, its class is null or an ancestor of `objectClass`
    /// and its name is empty or the property's (ASCII case ignored). Of those, one that names the
    /// property wins over one that does not, then the nearer class, then the later binding.
    ClassRef<TPropertyEditor> FindPropertyEditor(const TClassInfo* objectClass, const TPropInfo& prop) const;
    /// The categories that list the property of objects of the class, in registration order, each once.
    std::vector<std::string> PropertyCategories(const TClassInfo* objectClass, std::string_view propName) const;

    /// Makes the component editor for the component.
    Owned<TComponentEditor> MakeComponentEditor(TComponent& component, IDesigner& designer) const;
    /// Makes the editor of the property for the objects selected together: the registered one, else the
    /// standard editor of its kind. Null when the objects' classes would get different editors, or when
    /// several objects are selected and the editor does not take several (`paMultiSelect`).
    Owned<TPropertyEditor> MakePropertyEditor(
        IDesigner& designer, std::span<TPersistent* const> selection, std::string_view propName) const;
    /// The editors of the properties that every selected object publishes, in the first one's table
    /// order, leaving out those that `MakePropertyEditor` refuses.
    std::vector<Owned<TPropertyEditor>> MakePropertyEditors(
        IDesigner& designer, std::span<TPersistent* const> selection) const;

private:
    std::string FModule;
    std::vector<std::string> FLoadedModules;
    std::vector<TPalettePage> FPages;
    std::vector<std::pair<std::string, ClassRef<TComponent>>> FPageModules;
    std::vector<TComponentEditorBinding> FComponentEditors;
    std::vector<TPropertyEditorBinding> FPropertyEditors;
    std::vector<TCategoryBinding> FCategories;
    std::vector<TNamedImage> FImages;
};

/// The object as a T; EInvalidCast when it is null or of another class.
template <class T> T& CheckedCast(TObject* obj)
{
    if (!obj || !obj->InheritsFrom(T::StaticClass()))
        RaiseInvalidCast(obj ? obj->ClassName() : std::string_view("nil"), T::StaticClass()->Name);
    return static_cast<T&>(*obj);
}

} // namespace fw
