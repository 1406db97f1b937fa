#pragma once

// The printer of the GTK host. A job is drawn as a PDF and then sent, with GTK's print job, to the printer
// that the desktop's print dialog chose (or one chosen by name, such as GTK's "Print to File"). The print
// system makes the copies itself.

#include "framework/drawing/fwPrinter.h"

#include <memory>
#include <string>
#include <string_view>

namespace fw {

class TGtkPrinter final : public TPrinter {
public:
    /// A4 at 600, 300 or 150 pixels per inch until a dialog chooses a printer and paper.
    TGtkPrinter();
    ~TGtkPrinter() override;

    /// Shows the desktop's print dialog over the active window; true when the user chose a printer. The
    /// paper and the copies follow the choice.
    bool ShowDialog();
    /// Chooses the printer of that name without a dialog; false when the print system has none.
    bool SelectPrinter(std::string_view name);
    /// Sets one of GTK's print settings ("output-uri" for the file printer, say).
    void SetOption(std::string_view key, std::string_view value);
    /// The name of the chosen printer; empty when none is chosen.
    std::string PrinterName() const;

protected:
    /// Sends the job to the chosen printer, asking for one when none was chosen; waits until it is sent.
    /// `EPrinter` when the print system refuses it or no printer is chosen.
    void Deliver(TPrintJob job) override;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

} // namespace fw
