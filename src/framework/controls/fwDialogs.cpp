#include "framework/controls/fwDialogs.h"

#include "framework/controls/fwHost.h"

namespace fw {

TModalResult MessageDialog(UnicodeView message, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    if (Host* host = CurrentHost())
        return host->MessageDialog(message, kind, buttons, defaultButton);
    return ModalResultOf(defaultButton);
}

bool InputQuery(UnicodeView caption, std::span<const UnicodeString> prompts, std::vector<UnicodeString>& values)
{
    values.resize(prompts.size());
    if (Host* host = CurrentHost())
        return host->InputQuery(caption, prompts, values);
    return false;
}

void Beep()
{
    if (Host* host = CurrentHost())
        host->Beep();
}

std::vector<UnicodeString> FontFamilies()
{
    if (Host* host = CurrentHost())
        return host->FontFamilies();
    return {};
}

} // namespace fw
