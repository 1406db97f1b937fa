#pragma once

// Start-up of the report add-on. The add-on's classes, functions and data-query prefixes register with
// the registries that find them by name; the library does this when a program asks, not from static
// objects, which a program linked against the static library would drop.

namespace tabulon {

/// Registers everything the add-on registers, in one fixed order. Call it before the first report is read
/// or generated. Once per process: later calls, from any thread, do nothing. What it registered stays
/// registered until the process ends.
void QXReportStartup();

} // namespace tabulon
