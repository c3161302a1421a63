// The demo install folder as run.sh makes it: written beside demo/ and renamed into place, and
// what the user reads when it cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "platform/files/fault_plan.h"
#include "platform/files/file_error.h"
#include "tests/support/temp_install.h"
#include "tools/demodata/lib/demo_data.h"

namespace qd::testing {
namespace {

namespace fs = std::filesystem;

const std::string NOT_WRITTEN = "デモのインストールフォルダを書き込めませんでした。";

// A folder of its own below the temporary folder, removed when the object goes.
struct TempFolder {
    fs::path path;
    TempFolder()
    {
        std::string tmpl = (fs::temp_directory_path() / "qddemo-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("no temporary folder");
        path = tmpl;
    }
    ~TempFolder()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeScript(const fs::path &p, const std::string &body)
{
    writeBytes(p, "#!/bin/sh\n" + body);
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
}

// The names in a folder, in name order.
std::vector<std::string> namesIn(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A disk that fills up while the demo is written: the message names the file as a file of the
// folder the demo is to become, with the system's reason, however the folder written was spelt.
// A disk without room for one more folder names the folder that could not be made: the folder
// written itself as the folder the demo is to become, or its data folder.
TEST(DemoData, AFullDiskIsToldWithTheFileInTheFolderTheDemoIsToBecome)
{
    using qd::files::FaultMode;
    using qd::files::FileStep;
    TempFolder top;
    const std::string written = (top.path / "demo.new-abc123").string();
    const std::string demo = (top.path / "demo").string();
    const std::string reason = std::string(" (") + std::strerror(ENOSPC) + ")";
    const struct {
        FileStep step;
        int nth;
        FaultMode mode;
        std::string named; // what the message's second line starts with
    } disks[] = {{FileStep::Write, 3, FaultMode::FromThenOn, demo + "/data/"},
                 {FileStep::MakeFolder, 1, FaultMode::FromThenOn, demo + reason},
                 {FileStep::MakeFolder, 2, FaultMode::FromThenOn, demo + "/data" + reason}};
    for (const auto &disk : disks) {
        for (const std::string &dir : {written, written + "/"}) {
            SCOPED_TRACE(dir + ", " + disk.named);
            std::string told;
            {
                qd::files::ScopedFault full(disk.step, disk.nth, ENOSPC, disk.mode);
                try {
                    qd::demo::writeDemoInstall(dir);
                    ADD_FAILURE() << "written on a full disk";
                } catch (const qd::files::FileError &e) {
                    told = qd::demo::demoFailedMessage(e, dir, demo);
                }
            }
            EXPECT_EQ(told.rfind(NOT_WRITTEN + "\n" + disk.named, 0), 0u) << told;
            EXPECT_NE(told.find(reason), std::string::npos) << told;
            EXPECT_EQ(told.find("demo.new"), std::string::npos) << told;
            fs::remove_all(written);
        }
    }
    // A file outside the folder written keeps its own name; a failure of no file says what it is.
    const qd::files::FileError elsewhere("/elsewhere/MAKER.TXT", "The file cannot be written", "Input/output error");
    EXPECT_EQ(qd::demo::demoFailedMessage(elsewhere, written, demo),
              NOT_WRITTEN + "\n/elsewhere/MAKER.TXT (Input/output error)");
    EXPECT_EQ(qd::demo::demoFailedMessage(std::length_error("too long"), written, demo), NOT_WRITTEN + "\ntoo long");
}

// run.sh's demo, with the real demodata and a stand-in for quotedesk (and for cmake, which finds
// nothing to build): a demo that cannot be written leaves nothing, names the file of demo/ and
// the reason and says that nothing was left or added; one that can is put in place whole and
// quotedesk starts in it.
TEST(DemoData, RunShWritesTheDemoBesideAndPutsItInPlaceOrLeavesNothing)
{
    // What stands in demodata's way where it is to write ($1, the folder beside demo/), and the
    // file of demo/ it then names with the system's reason ("": demo/ itself).
    struct InTheWay {
        const char *script, *failedFile;
        int reason;
    };
    const InTheWay none{"", "", 0};
    const InTheWay master{"mkdir -p \"$1/data/MAKER.TXT/in the way\"\n", "data/MAKER.TXT", EISDIR};
    // A file in the place of the folder, as a disk too full to make the folder at all: the folder
    // itself is named.
    const InTheWay folder{"[ -e \"$1\" ] || : > \"$1\"\n", "", EEXIST};
    const struct {
        bool demoWithoutData; // a demo/ whose data/ was removed, holding a file of the user's
        InTheWay failure;
        int status;
        std::string lastLine;
    } cases[] = {
        {false, master, 1, "demo/ は作られていません。書きかけのデモは残っていません。"},
        {true, master, 1, "demo/ には何も加えていません。書きかけのデモは残っていません。"},
        {false, folder, 1, "demo/ は作られていません。書きかけのデモは残っていません。"},
        {true, folder, 1, "demo/ には何も加えていません。書きかけのデモは残っていません。"},
        {false, none, 0, ""},
        {true, none, 0, ""},
    };
    for (const auto &c : cases) {
        const bool failing = c.status != 0;
        SCOPED_TRACE(std::string(c.demoWithoutData ? "demo/ without data/" : "no demo/") + ", in the way: " +
                     c.failure.script);
        TempFolder tmp;
        const fs::path top = tmp.path / "qd";
        fs::create_directories(top / "build" / "bin");
        fs::create_directories(top / "tools");
        fs::copy_file(fs::path(QD_SOURCE_DIR) / "run.sh", top / "run.sh");
        writeScript(top / "tools" / "cmake", "exit 0\n");
        writeScript(top / "build" / "bin" / "quotedesk",
                    "{ pwd; echo \"$QUOTEDESK_DRIVE_C\"; } > \"" + (top / "started.txt").string() + "\"\n");
        // The real demodata, after what stands in its way.
        writeScript(top / "build" / "bin" / "demodata", std::string(c.failure.script) + "exec \"" +
                                                            (fs::path(QD_BIN_DIR) / "demodata").string() +
                                                            "\" \"$@\"\n");
        if (c.demoWithoutData)
            writeBytes(top / "demo" / "notes.txt", "mine");

        const std::string command = "cd '" + top.string() + "' && env -u QUOTEDESK_DRIVE_C PATH='" +
                                    (top / "tools").string() + "':\"$PATH\" ./run.sh >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << readBytes(top / "err.txt");

        const std::vector<std::string> left = namesIn(top);
        EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string &n) { return n.rfind("demo.new", 0) == 0; }), 0)
            << "the folder written beside demo/ is gone";
        if (failing) {
            const fs::path failed = *c.failure.failedFile ? top / "demo" / c.failure.failedFile : top / "demo";
            const std::string demoFile = failed.string();
            EXPECT_EQ(readBytes(top / "err.txt"), NOT_WRITTEN + "\n" + demoFile + " (" +
                                                      std::strerror(c.failure.reason) + ")\n" + c.lastLine + "\n");
            EXPECT_FALSE(fs::exists(top / "started.txt")) << "quotedesk does not start";
            if (c.demoWithoutData)
                EXPECT_EQ(namesIn(top / "demo"), std::vector<std::string>{"notes.txt"});
            else
                EXPECT_FALSE(fs::exists(top / "demo"));
        } else {
            EXPECT_TRUE(fs::is_regular_file(top / "demo" / "data" / "MAKER.TXT"));
            EXPECT_TRUE(fs::is_regular_file(top / "demo" / "ALMI" / "GARASU.TXT"));
            EXPECT_EQ(readBytes(top / "demo" / "notes.txt"), c.demoWithoutData ? "mine" : "");
            EXPECT_EQ(readBytes(top / "started.txt"),
                      (top / "demo").string() + "\n" + (top / "demo" / "drive_c").string() + "\n");
        }
    }
}

} // namespace
} // namespace qd::testing
