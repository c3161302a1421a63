/*
 * Maps menu names to helper programs and starts them. launchProgram picks the program with
 * resolveLaunchProgram: the install-folder path when resolveProgram finds it there, else a file
 * named after the program in the folder beside quotedesk, else the install-folder path anyway. It
 * starts that program with the trimmed install folder as its working folder. If the start fails,
 * it beeps and shows launchFailedMessage, built from resolveProgram's result and the deduplicated
 * list from launchPlaces.
 */
#include "quotedesk/mainwindow/launcher.h"

#include "platform/files/paths.h"
#include "platform/qt/qt_seam.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/seam.h"
#include "platform/text/cp932.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qd::forms {

namespace {

// launchLiteral searches these entries in order, so a repeated menu name would only ever reach its
// first entry.
const std::array<LaunchEntry, 22> LAUNCH_TABLE = {{
    {"ZOKUSEI_OWN", "\\ownmaint.exe"},
    {"ZOKUSEI_PRN", "\\SETTEI.EXE"},
    {"HOJYO_TOKUI", "\\partnermaint.exe"},
    {"HOJYO_MAKER", "\\groupmaint.exe"},
    {"HOJYO_BUNRUI", "\\classmaint.exe"},
    {"HOJYO_HINSYU1", "\\kind1maint.exe"},
    {"HOJYO_HINSYU2", "\\kind2maint.exe"},
    {"HOJYO_IRO", "\\colormaint.exe"},
    {"HOJYO_CIHO", "\\sectmaint.exe"},
    {"HOJYO_TANKA", "\\pricemaint.exe"},
    {"HOJYO_GARASU", "\\itemmaint.exe"},
    {"HOJYO_SETHIN", "\\setitemreg.exe"},
    {"HOJYO_ikkatu_hisyu1", "\\ratebulk1.exe"},
    {"HOJYO_ikkatu_hisyu2", "\\ratebulk2.exe"},
    {"HENKAN_010", "\\csvgroup.exe"},
    {"HENKAN_020", "\\csvcolor.exe"},
    {"HENKAN_030", "\\csvsect.exe"},
    {"HENKAN_040", "\\csvclass.exe"},
    {"HENKAN_050", "\\csvkind1.exe"},
    {"HENKAN_060", "\\csvkind2.exe"},
    {"HENKAN_070", "\\csvprice.exe"},
    {"HENKAN_080", "\\csvitem.exe"},
}};

// "\partnermaint.exe" -> "partnermaint".
QString bareName(const QString &literal)
{
    // Every leading slash or backslash goes, then one ".exe" suffix in any case: "\\SETTEI.EXE"
    // becomes "SETTEI".
    QString name = literal;
    while (name.startsWith(u'\\') || name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString installPath(const std::string &instDir, const QString &literal)
{
    // No separator is added, so the literal's own leading backslash joins it to the trimmed
    // folder.
    return QString::fromStdString(qd::text::trim(instDir)) + literal;
}

QString hostOf(const QString &systemPath)
{
    return QString::fromStdString(qd::files::hostPath(systemPath.toStdString()).string());
}

// The bare name of the literal's program in the folder beside quotedesk, as a host path; empty
// without such a folder.
QString besidePath(const QString &besideDir, const QString &literal)
{
    const QString name = bareName(literal);
    // An empty result is skipped by launchPlaces' add and is not a file for resolveLaunchProgram.
    if (besideDir.isEmpty() || name.isEmpty())
        return {};
    return hostOf(besideDir + u'/' + name);
}

} // namespace

const std::array<LaunchEntry, 22> &launchTable() { return LAUNCH_TABLE; }

const char *launchLiteral(const QString &menu)
{
    for (const LaunchEntry &e : LAUNCH_TABLE)
        if (menu == QLatin1String(e.menu))
            return e.literal;
    // An unknown menu name gives nullptr, which callers must test before using the literal.
    return nullptr;
}

QStringList launchPlaces(const std::string &instDir, const QString &literal, const QString &besideDir)
{
    QStringList places;
    auto add = [&places](const QString &place) {
        if (!place.isEmpty() && !places.contains(place))
            places << place;
    };
    // The places come in the order tried: the install path, the same path without ".exe", then the
    // path beside quotedesk; add drops empty and repeated ones.
    const QString inInstall = installPath(instDir, literal);
    add(hostOf(inInstall));
    if (inInstall.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        add(hostOf(inInstall.chopped(4)));
    add(besidePath(besideDir, literal));
    return places;
}

QString resolveLaunchProgram(const std::string &instDir, const QString &literal, const QString &besideDir)
{
    const QString inInstall = installPath(instDir, literal);
    // The install folder wins whenever resolveProgram finds the program there, even if a copy
    // stands beside quotedesk.
    if (!qd::qt::resolveProgram(inInstall).isEmpty())
        return inInstall;
    // A file beside quotedesk is the program, as one in the install folder is: when it cannot
    // run, the user is told of that file rather than of a program that is nowhere.
    const QFileInfo beside(besidePath(besideDir, literal));
    if (beside.isFile())
        return beside.absoluteFilePath();
    // Found nowhere, the install path is still returned, so the start fails and the message lists
    // the places looked in.
    return inInstall;
}

QString launchFailedMessage(const QString &literal, const QString &found, const QStringList &lookedIn)
{
    const QString first = QStringLiteral("「%1」を起動できません。").arg(bareName(literal));
    // A non-empty found means the program exists but did not start, so the message names the file
    // and not the search.
    if (!found.isEmpty())
        return qd::qt::twoLines(first, QStringLiteral("プログラム %1 はありますが、起動できませんでした。").arg(found));
    return qd::qt::twoLines(first, QStringLiteral("プログラムが次の場所にありません。\n%1").arg(lookedIn.join(u'\n')));
}

bool launchProgram(const std::string &instDir, const QString &literal)
{
    // The folder beside quotedesk is the running application's own folder.
    return launchProgram(instDir, literal, QCoreApplication::applicationDirPath());
}

bool launchProgram(const std::string &instDir, const QString &literal, const QString &besideDir)
{
    const QString program = resolveLaunchProgram(instDir, literal, besideDir);
    const QString workingDir = QString::fromStdString(qd::text::trim(instDir));
    if (qd::qt::startProcess(program, {}, workingDir))
        return true;
    qd::qt::beep();
    qd::qt::msgBox(launchFailedMessage(literal, qd::qt::resolveProgram(program), launchPlaces(instDir, literal, besideDir)));
    return false;
}

} // namespace qd::forms
