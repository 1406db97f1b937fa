/*
 * Keeps what plug-ins register and finds the right editor for the selected objects. `BeginModule`
 * has to come first, because each later registration is stored with the current module name and
 * `UnloadModule` removes entries by that name. The editor lookups scan their lists in registration
 * order and rank the matches by class distance, later entries winning ties; the `Make...` methods
 * build on them and create the editors. Palette pictures are decoded by a store that the registry
 * only points into, so the store must outlive its registrations.
 */
#include "framework/design/fwDesigner.h"

#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwPersistent.h"

#include <algorithm>
#include <limits>

namespace fw {

namespace {

/// How many steps from the class up to `ancestor`; -1 when it does not derive from it.
int Distance(const TClassInfo* info, const TClassInfo* ancestor)
{
    // The class itself gives 0, its parent 1 and so on, so a smaller result is a closer match.
    int steps = 0;
    for (auto* c = info; c; c = c->Parent, ++steps)
        if (c == ancestor)
            return steps;
    return -1;
}

template <class Binding> void EraseModule(std::vector<Binding>& list, std::string_view module)
{
    std::erase_if(list, [&](const Binding& b) { return b.Module == module; });
}

} // namespace

// --- Palette pictures ---------------------------------------------------------------------------------

TPaletteImageStore::TPaletteImageStore(std::span<const TIndexedPaletteImage> images)
{
    for (const auto& image : images) {
        TDecoded decoded{image.Name, image.Width, image.Height, {}};
        // Negative sizes count as 0, and the product is taken in size_t rather than int. A 2×2
        // picture with the characters "01" gets 4 pixels, of which the last two stay 0.
        std::size_t count = std::size_t(std::max(image.Width, 0)) * std::size_t(std::max(image.Height, 0));
        decoded.Pixels.resize(count, 0);
        for (std::size_t i = 0; i < count && i < image.Pixels.size(); ++i) {
            char c = image.Pixels[i];
            if (c >= '0' && c <= '3')
                decoded.Pixels[i] = image.Colors[std::size_t(c - '0')];
        }
        FImages.push_back(std::move(decoded));
    }
}

void TPaletteImageStore::RegisterAll(TDesignRegistry& registry) const
{
    // The registry copies the name but keeps only a view of the pixels, so the module has to be
    // unloaded before this store is destroyed.
    for (const auto& image : FImages)
        registry.RegisterPaletteImage(image.Name, {image.Width, image.Height, image.Pixels});
}

// --- Registration --------------------------------------------------------------------------------------

void TDesignRegistry::BeginModule(std::string_view module)
{
    FModule = module;
    if (!IsModuleLoaded(module))
        FLoadedModules.emplace_back(module);
}

bool TDesignRegistry::IsModuleLoaded(std::string_view module) const
{
    return std::ranges::find(FLoadedModules, module) != FLoadedModules.end();
}

void TDesignRegistry::RegisterComponents(std::string_view page, std::span<const ClassRef<TComponent>> classes)
{
    auto it = std::ranges::find_if(FPages, [&](const TPalettePage& p) { return p.Name == page; });
    if (it == FPages.end()) {
        FPages.push_back({std::string(page), {}});
        // `push_back` may move the pages in memory, so the iterator is taken anew.
        it = FPages.end() - 1;
    }
    for (const auto& cls : classes) {
        it->Components.push_back(cls);
        // One entry for each class added: the pages carry no module name, and `UnloadModule` needs
        // to know what to take off them.
        FPageModules.emplace_back(FModule, cls);
    }
}

void TDesignRegistry::RegisterPaletteImage(std::string_view name, const TPaletteImage& image)
{
    std::erase_if(FImages, [&](const TNamedImage& i) { return SameText(ByteView(i.Name), name); });
    FImages.push_back({std::string(name), image, FModule});
}

void TDesignRegistry::RegisterComponentEditor(ClassRef<TComponent> componentClass, ClassRef<TComponentEditor> editor)
{
    FComponentEditors.push_back({componentClass, editor, FModule});
}

void TDesignRegistry::RegisterPropertyEditor(std::string_view typeName, ClassRef<TPersistent> componentClass,
    std::string_view propName, ClassRef<TPropertyEditor> editor)
{
    FPropertyEditors.push_back({std::string(typeName), componentClass, std::string(propName), editor, FModule});
}

void TDesignRegistry::RegisterPropertiesInCategory(
    std::string_view category, ClassRef<TPersistent> componentClass, std::span<const std::string_view> propNames)
{
    TCategoryBinding binding{std::string(category), componentClass, {}, FModule};
    for (std::string_view name : propNames)
        binding.PropNames.emplace_back(name);
    FCategories.push_back(std::move(binding));
}

void TDesignRegistry::UnloadModule(std::string_view module)
{
    std::erase(FLoadedModules, module);
    // After the current module is unloaded, registrations carry an empty module name until the
    // next `BeginModule`.
    if (FModule == module)
        FModule.clear();
    // Has to run while `FPageModules` still holds the module's entries. Each entry takes away one
    // occurrence of its class, the first found in page order, and the break leaves further
    // occurrences in place.
    for (const auto& [owner, cls] : FPageModules)
        if (owner == module)
            for (auto& page : FPages)
                if (auto it = std::ranges::find(page.Components, cls); it != page.Components.end()) {
                    page.Components.erase(it);
                    break;
                }
    std::erase_if(FPageModules, [&](const auto& entry) { return entry.first == module; });
    // A page left without components goes, so a later registration under its name puts it at the
    // end.
    std::erase_if(FPages, [](const TPalettePage& p) { return p.Components.empty(); });
    EraseModule(FComponentEditors, module);
    EraseModule(FPropertyEditors, module);
    EraseModule(FCategories, module);
    EraseModule(FImages, module);
}

// --- Lookups -------------------------------------------------------------------------------------------

const TPaletteImage* TDesignRegistry::FindPaletteImage(std::string_view name) const
{
    for (const auto& image : FImages)
        if (SameText(ByteView(image.Name), name))
            return &image.Image;
    return nullptr;
}

ClassRef<TComponentEditor> TDesignRegistry::FindComponentEditor(const TClassInfo* componentClass) const
{
    ClassRef<TComponentEditor> best = ClassOf<TDefaultEditor>();
    int bestDistance = -1;
    for (const auto& binding : FComponentEditors) {
        int distance = Distance(componentClass, binding.ComponentClass.Info());
        // For a class one step below B and two below A, bindings on A (2) and B (1) pick B in
        // either order. A second binding on B also has distance 1 and replaces the first through
        // `<=`.
        if (distance >= 0 && (bestDistance < 0 || distance <= bestDistance)) {
            best = binding.Editor;
            bestDistance = distance;
        }
    }
    return best;
}

ClassRef<TPropertyEditor> TDesignRegistry::FindPropertyEditor(
    const TClassInfo* objectClass, const TPropInfo& prop) const
{
    ClassRef<TPropertyEditor> best;
    bool bestNamed = false;
    int bestDistance = 0;
    std::string_view typeName = prop.TypeName();
    for (const auto& binding : FPropertyEditors) {
        // Type names must match exactly, case included, unlike the property names below.
        if (binding.TypeName != typeName)
            continue;
        bool named = !binding.PropName.empty();
        if (named && !SameText(ByteView(binding.PropName), prop.Name()))
            continue;
        // A binding for every class counts as the farthest ancestor.
        int distance = binding.ComponentClass ? Distance(objectClass, binding.ComponentClass.Info())
                                              : std::numeric_limits<int>::max();
        if (distance < 0)
            continue;
        // An unnamed binding at distance 0 is replaced by a named one at distance 3, and a later
        // unnamed one at 0 cannot win it back, since `named` then differs from `bestNamed`.
        // Distance decides only between two of the same sort.
        bool better = !best || (named && !bestNamed) || (named == bestNamed && distance <= bestDistance);
        if (better) {
            best = binding.Editor;
            bestNamed = named;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<std::string> TDesignRegistry::PropertyCategories(
    const TClassInfo* objectClass, std::string_view propName) const
{
    std::vector<std::string> result;
    for (const auto& binding : FCategories) {
        if (Distance(objectClass, binding.ComponentClass.Info()) < 0
            || std::ranges::find(result, binding.Category) != result.end())
            continue;
        if (std::ranges::any_of(
                binding.PropNames, [&](const std::string& n) { return SameText(ByteView(n), propName); }))
            result.push_back(binding.Category);
    }
    return result;
}

Owned<TComponentEditor> TDesignRegistry::MakeComponentEditor(TComponent& component, IDesigner& designer) const
{
    return FindComponentEditor(component.ClassType()).Create(component, designer);
}

Owned<TPropertyEditor> TDesignRegistry::MakePropertyEditor(
    IDesigner& designer, std::span<TPersistent* const> selection, std::string_view propName) const
{
    ClassRef<TPropertyEditor> editorClass;
    for (TPersistent* obj : selection) {
        const TPropInfo* prop = obj ? FindProperty(obj->ClassType(), propName) : nullptr;
        // One object that is null or lacks the property is enough to refuse the whole selection.
        if (!prop)
            return nullptr;
        ClassRef<TPropertyEditor> found = FindPropertyEditor(obj->ClassType(), *prop);
        if (!found)
            found = StandardPropertyEditor(*prop);
        if (editorClass && found != editorClass)
            return nullptr;
        editorClass = found;
    }
    // An empty selection ends here too, as the loop never ran.
    if (!editorClass)
        return nullptr;
    auto editor = editorClass.Create(designer, selection, propName);
    // The attributes are asked of an editor object, so a refused one is made first and freed on
    // return.
    if (selection.size() > 1 && !editor->GetAttributes().Has(paMultiSelect))
        return nullptr;
    return editor;
}

std::vector<Owned<TPropertyEditor>> TDesignRegistry::MakePropertyEditors(
    IDesigner& designer, std::span<TPersistent* const> selection) const
{
    std::vector<Owned<TPropertyEditor>> editors;
    if (selection.empty() || !selection[0])
        return editors;
    // Only the first object's table is walked; a property that another object lacks drops out
    // because `MakePropertyEditor` returns null. A null object later in the selection therefore
    // leaves the list empty.
    for (const TPropInfo* prop : PublishedProperties(selection[0]->ClassType()))
        if (auto editor = MakePropertyEditor(designer, selection, prop->Name()))
            editors.push_back(std::move(editor));
    return editors;
}

} // namespace fw
