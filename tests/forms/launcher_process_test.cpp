// The launcher with real programs: where a tool is looked for, what the user is told when it does
// not start, and a real start of a small program that records where and how it was started.
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/wait.h>

#include "platform/files/paths.h"
#include "platform/qt/qt_seam.h"
#include "platform/qt/scripted_seam.h"
#include "platform/text/message_text.h"
#include "quotedesk/mainwindow/launcher.h"
#include "tests/support/temp_install.h"

namespace qd::testing {
namespace {

namespace fs = std::filesystem;

void writeProgram(const fs::path &p, const std::string &script)
{
    writeBytes(p, "#!/bin/sh\n" + script);
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
}

QString q(const fs::path &p) { return QString::fromStdString(p.string()); }

// Programs are started for real; the messages are answered by the script.
class StartingSeam : public qd::qt::ScriptedSeam {
public:
    bool startProcess(const qd::qt::ProcessRequest &request) override
    {
        ScriptedSeam::startProcess(request); // recorded
        return m_host.startProcess(request);
    }

private:
    qd::qt::QtSeam m_host;
};

// A tool is looked for in the install folder (with or without its ".exe"), then beside
// quotedesk, its name in any letter case. One that is there but does not start is named as the
// file that did not start; one that is nowhere is named with every place it was looked for.
TEST(Launcher, AToolIsStartedFromWhereItIsAndAFailedStartSaysWhatWasLookedForWhere)
{
    TempInstall inst(TempInstall::Content::Empty);
    const fs::path install = inst.path();
    const fs::path beside = inst.driveC() / "bin";
    fs::create_directories(beside);
    writeProgram(install / "partnermaint", "exit 0\n"); // in both places: the install folder's
    writeProgram(beside / "partnermaint", "exit 0\n");
    writeProgram(install / "itemmaint.exe", "exit 0\n"); // with its ".exe"
    writeProgram(beside / "csvitem", "exit 0\n");        // beside quotedesk only
    writeProgram(install / "Kind2Maint.EXE", "exit 0\n"); // names in any letter case
    writeProgram(beside / "CSVSECT", "exit 0\n");
    writeBytes(install / "kind1maint", "not a program"); // there, but not a program that runs
    writeBytes(beside / "csvgroup", "not a program");

    const std::string dir = "  " + inst.dir() + "  "; // INST_DIR as the program holds it
    auto cannotStart = [](const char *name, const fs::path &file) {
        return qd::text::twoLines(std::string("「") + name + "」を起動できません。",
                                  "プログラム " + file.string() + " はありますが、起動できませんでした。");
    };
    const struct {
        const char *literal;
        std::string started; // the program file asked for
        std::string told;    // the message, none when it started
    } cases[] = {
        {"\\partnermaint.exe", inst.dir() + "\\partnermaint.exe", ""},
        {"\\itemmaint.exe", inst.dir() + "\\itemmaint.exe", ""},
        {"\\csvitem.exe", (beside / "csvitem").string(), ""},
        {"\\kind2maint.exe", inst.dir() + "\\kind2maint.exe", ""},
        {"\\csvsect.exe", (beside / "CSVSECT").string(), ""},
        {"\\kind1maint.exe", inst.dir() + "\\kind1maint.exe", cannotStart("kind1maint", install / "kind1maint")},
        {"\\csvgroup.exe", (beside / "csvgroup").string(), cannotStart("csvgroup", beside / "csvgroup")},
        {"\\SETTEI.EXE", inst.dir() + "\\SETTEI.EXE",
         qd::text::twoLines("「SETTEI」を起動できません。",
                            "プログラムが次の場所にありません。\n" + (install / "SETTEI.EXE").string() + "\n" +
                                (install / "SETTEI").string() + "\n" + (beside / "SETTEI").string())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.literal);
        StartingSeam seam;
        qd::qt::SeamGuard guard{seam};
        QString told;
        if (!c.told.empty())
            seam.answerMessage(qd::qt::Answer::Ok, [&told](const qd::qt::MessageRequest &m) { told = m.text; });
        EXPECT_EQ(qd::forms::launchProgram(dir, QString::fromUtf8(c.literal), q(beside)), c.told.empty());
        const std::vector<qd::qt::SeamCall> started = seam.callsOf(qd::qt::SeamCall::Kind::Process);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].process.program.toStdString(), c.started);
        EXPECT_EQ(started[0].process.workingDir.toStdString(), inst.dir());
        EXPECT_EQ(told.toStdString(), c.told);
        EXPECT_EQ(seam.beepCount(), c.told.empty() ? 0 : 1);
        EXPECT_EQ(seam.problems().toStdString(), "");
    }
}

TEST(Launcher, StartsARealProgramWithoutArgumentsInTheInstallFolder)
{
    TempInstall inst(TempInstall::Content::Empty);
    writeProgram(inst.path() / "partnermaint", "{ pwd; echo \"$#\"; } > started.tmp && mv started.tmp started.txt\n");
    // quotedesk itself works in another folder.
    const fs::path before = fs::current_path();
    fs::current_path(inst.driveC());

    EXPECT_TRUE(qd::forms::launchProgram(inst.dir(), QStringLiteral("\\partnermaint.exe")));
    const fs::path marker = inst.path() / "started.txt";
    QElapsedTimer timer;
    timer.start();
    while (!fs::exists(marker) && timer.elapsed() < 10000)
        QTest::qWait(20);
    fs::current_path(before);
    ASSERT_TRUE(fs::exists(marker)) << "the program did not run";

    const std::string out = readBytes(marker);
    const std::size_t nl = out.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(fs::canonical(out.substr(0, nl)), fs::canonical(inst.path()));
    EXPECT_EQ(out.substr(nl + 1), "0\n") << "no arguments";

    // quotedesk does not wait for the program and keeps no child behind: once it has ended
    // there is nothing left to reap.
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace qd::testing
