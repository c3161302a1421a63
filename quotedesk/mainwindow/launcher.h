// The launcher of the main window: the maintenance, bulk-rate and CSV tools, and the printer
// settings program, each started as a program of its own with no arguments, not waited for,
// working in the install folder (the tools take their working folder as the install folder).
//
// A menu entry names its program as the install folder followed by a literal such as
// "\partnermaint.exe". On this host the programs carry no extension: the program is `name` (or
// "name.exe") in the install folder, else `name` beside the running quotedesk. A program that
// is in neither place is reported with every place it was looked for, one that is there but does
// not start with its file; quotedesk goes on.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <string>

namespace qd::forms {

struct LaunchEntry {
    const char *menu;    // menu entry of KIHON
    const char *literal; // program file after the install folder
};

// Every menu entry that starts a program, in menu order.
const std::array<LaunchEntry, 22> &launchTable();
// The literal of a menu entry, or nullptr when the entry starts no program.
const char *launchLiteral(const QString &menu);

// The program files a literal is looked for as, in order, as host paths: Trim(instDir) & literal,
// the same without its ".exe" (when it has one), and the bare name in `besideDir` (when given);
// each place once.
QStringList launchPlaces(const std::string &instDir, const QString &literal, const QString &besideDir);

// The program a literal resolves to: Trim(instDir) & literal when that names a program file in
// the install folder (with or without its ".exe"), else the host path of the bare name in
// `besideDir` when a file is there, else Trim(instDir) & literal as it stands (it will not start).
QString resolveLaunchProgram(const std::string &instDir, const QString &literal, const QString &besideDir);

// Starts the program of the literal through the seam: no arguments, working folder
// Trim(instDir), looked for beside the running program after the install folder. When the
// program cannot be started, beeps and says so (launchFailedMessage); returns whether it started.
bool launchProgram(const std::string &instDir, const QString &literal);
// The same with the folder beside quotedesk given.
bool launchProgram(const std::string &instDir, const QString &literal, const QString &besideDir);

// The message shown when the program of a literal could not be started: `found` the program file
// that was there and did not start, or empty when there was none in any of `lookedIn`.
QString launchFailedMessage(const QString &literal, const QString &found, const QStringList &lookedIn);

} // namespace qd::forms
