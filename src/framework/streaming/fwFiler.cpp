/*
 * Keeps the nesting limit that readers and writers share, translates between component references
 * and dotted names, and wraps the reading and writing of a root component in single calls.
 * ComponentReferenceName walks up the owners to build a name; FindComponentReference walks down
 * again step by step.
 */
#include "framework/streaming/fwFiler.h"

#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwComponent.h"

namespace fw {

namespace {

// One count for each thread, so readers and writers at work inside one another add up.
thread_local int gNesting = 0;
TFindGlobalComponent gFindGlobalComponent = nullptr;

} // namespace

namespace detail {

NestingGuard::NestingGuard(bool writing)
{
    // Checked before the increment, because the destructor does not run when the constructor
    // throws.
    if (gNesting >= MaxNestingDepth) {
        if (writing)
            throw EWriteError("Objects are nested too deeply to be written");
        throw EReadError("Stream data is nested too deeply");
    }
    ++gNesting;
}

NestingGuard::~NestingGuard()
{
    --gNesting;
}

} // namespace detail

void SetFindGlobalComponent(TFindGlobalComponent finder)
{
    gFindGlobalComponent = finder;
}

TComponent* FindComponentReference(TComponent* root, std::string_view name)
{
    TComponent* found = nullptr;
    bool first = true;
    while (true) {
        std::size_t dot = name.find('.');
        UnicodeString step = Utf8ToUnicode(name.substr(0, dot));
        // Rejects empty names and forms such as A..B; an empty step could otherwise match a root
        // without a name.
        if (step.empty())
            return nullptr;
        if (first) {
            if (root)
                found = root->FindComponent(step);
            if (!found && root && SameText(root->Name(), step))
                found = root;
            if (!found && gFindGlobalComponent)
                found = gFindGlobalComponent(step);
            first = false;
        } else
            found = found->FindComponent(step);
        if (!found || dot == std::string_view::npos)
            return found;
        name.remove_prefix(dot + 1);
    }
}

std::string ComponentReferenceName(const TComponent* component, const TComponent* root)
{
    if (component == root)
        return UnicodeToUtf8(component->Name());
    std::string name;
    // If root is not among the owners, the walk goes up to the topmost one, and the first step of
    // the name is then left to the global finder.
    for (const TComponent* c = component; c && c != root; c = c->Owner()) {
        if (c->Name().empty())
            return {};
        std::string step = UnicodeToUtf8(c->Name());
        if (!name.empty()) {
            step += '.';
            step += name;
        }
        name = std::move(step);
    }
    return name;
}

void WriteComponent(TStream& stream, TComponent& root)
{
    TWriter writer(stream);
    writer.WriteRootComponent(root);
}

void ReadComponent(TStream& stream, TComponent& root)
{
    TReader reader(stream);
    reader.ReadRootComponent(root);
}

} // namespace fw
