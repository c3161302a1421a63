// The demo install folder: plausible trade data for aluminium sash, glass and single items,
// written through the record writers. Tests and the demo start use it; its content is stable.
#pragma once

#include <exception>
#include <string>

namespace qd::demo {

// Writes a complete install folder into `dir` (created when missing): data\ with the masters,
// two sets (SET00001.TXT, SET00002.TXT), the own-company record, the tax settings (10 % added,
// whole yen, rounded down), an empty data\SELECT, data\TXT with one sample job document
// "見本見積" whose rows hold the figures quotedesk computes for them at the calculation unit it
// starts with, and the glass master ALMI\GARASU.TXT with a few glasses, so that every program
// opens on the folder.
void writeDemoInstall(const std::string &dir);

// What demodata tells of a demo that could not be written into `dir`, in two lines: that the demo
// was not written, then the file and the system's reason. `shownAs` is the folder `dir` is to
// become (run.sh writes the demo beside demo/ and renames it into place): the file is named
// inside that folder, the one the user knows, rather than inside `dir`.
std::string demoFailedMessage(const std::exception &e, const std::string &dir, const std::string &shownAs);

// Writes the demo's tax settings file syohizei_calc.fil (10 % added to the amounts, whole yen,
// rounded down) into the data folder `data`, named as the openers name it: INST_DIR + "\\data".
void writeTaxSettings(const std::string &data);

// Name of the sample job document in data\TXT.
inline const char *sampleDocumentName() { return "見本見積"; }

} // namespace qd::demo
