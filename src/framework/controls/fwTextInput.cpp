/*
 * Holds the caret text and the marked text of one control for the input method. SetText and
 * SetCaretPosition store a differing value and then call Changed, which drops the notice to the
 * window while the owner is unfocused or a selection change is open. Marked text and the composing
 * flag are stored without a notice.
 */
#include "framework/controls/fwTextInput.h"

#include "framework/controls/fwForm.h"

namespace fw {

TTextService::TTextService(TControl& owner) : FOwner(owner) { }

Owned<TTextService> TTextService::Create(TControl& owner)
{
    Host* host = CurrentHost();
    if (!host || !host->HasTextInput())
        return nullptr;
    return Make<TTextService>(owner);
}

void TTextService::SetText(UnicodeView text)
{
    if (text == FText)
        return;
    FText = text;
    Changed();
}

void TTextService::SetCaretPosition(TCaretPosition position)
{
    if (position == FCaret)
        return;
    FCaret = position;
    Changed();
}

void TTextService::BeginSelectionChange()
{
    ++FSelectionChanges;
}

void TTextService::EndSelectionChange()
{
    if (FSelectionChanges == 0)
        return;
    // Pairs may nest: only the outermost end sends a notice, which stands for all changes held
    // back meanwhile.
    if (--FSelectionChanges == 0)
        Changed();
}

void TTextService::SetComposing(bool composing)
{
    FComposing = composing;
}

void TTextService::SetMarkedText(UnicodeView text, std::span<const TMarkedTextAttribute> attributes, int cursor)
{
    FMarkedText = text;
    FAttributes.assign(attributes.begin(), attributes.end());
    // One attribute for each unit: missing ones count as plain input.
    FAttributes.resize(FMarkedText.size(), mtaInput);
    // A cursor of 5 in a text of 3 units becomes 3, the place after the last unit.
    FMarkedCursor = std::clamp(cursor, 0, static_cast<int>(FMarkedText.size()));
}

void TTextService::Changed()
{
    if (FSelectionChanges > 0 || !FOwner.IsFocused())
        return;
    if (TForm* form = FOwner.Form())
        if (THostWindow* window = form->WindowIfMade())
            window->TextInputChanged();
}

} // namespace fw
