// A button that writes a file, pressed with every step of the file layer failing in turn (the
// opens of its locks and files and its reads too), once, from then on, and as a write cut short
// on a disk that then stays full; after each run the same press again on a sound disk. A sibling
// runs the press under two failures at once: every step failing once and every later step of the
// road that failure takes failing once more (a write refused and the list read after it failing
// too, a write that landed and the lists read after it failing twice).
//
// What is checked is what the user is told against what the file holds: a message that says
// the file is as it was only where it is byte for byte as it was; where the write landed, the
// user is told so, or only what a sound press tells; where the file may hold a part of it, the
// message says so. Every failure told names the file (or one of the others the press reads) and
// the system's reason. Pressed again on a sound disk, the press writes what a sound press writes,
// or refuses (its file already holds the record, or ends in a part of one) and leaves the file
// as it stands: nothing is ever written twice.
#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/files/fault_plan.h"
#include "platform/qt/scripted_seam.h"
#include "tests/support/fault_runs.h"
#include "tests/support/temp_install.h"

namespace qd::testing {

struct EveryStepPress {
    std::filesystem::path file;   // the file the press writes
    std::string before, after;    // the file before the press, and after a press that wrote
    QString fileName;             // the file as a message of a failure names it
    QString asItWas;              // the words that say the file is as it was ("元のファイルはそのままです")
    QString landed;               // the words that say the write landed ("追加しました"); empty: a
                                  // landed write is told by no words of its own
    QString mayHold;              // the words that say the file may hold a part of the write

    std::function<void()> fresh;  // the form opened afresh on `before`, the values typed
    std::function<void()> press;

    QStringList alsoNamed;        // other files the press reads (a list of another master, a work
                                  // copy locked beside the file), which a failure names instead
    // What the user does to press again on the form a failure left, where a press alone does
    // not repeat what he did (the component to change chosen again): the press unless given.
    std::function<void()> again;
    // The answers of the press's own dialogs (a quantity asked, a file chosen, a question),
    // scripted before each press ahead of the OKs its messages take.
    std::function<void()> script = [] {};
    // What the checks compare with `before` and `after`: the bytes of `file` unless given (a
    // press that writes a pair of files reads both).
    std::function<std::string()> read;
    // Checks of the form after a write that landed and a failure after it was told.
    std::function<void()> landedLeaves = [] {};
    // Checks of the form after every run under a failure (what it offers to press next), with
    // the messages of the run still in the seam's records.
    std::function<void()> failureLeaves = [] {};
    // A press that wrote nothing says so in the words `asItWas`, not only by a message.
    bool refusalSaysAsItWas = false;
};

// How the runs ended, for the note of a change: "as it was" (the file as before), "landed" (the
// file written, the user told so and what failed after it), "written" (the file written, the user
// told what a sound press tells), "may hold" (the user told that the file may hold a part of the
// write, or the file holds neither the old content nor the new).
using PressOutcomes = std::map<std::string, int>;

// "as it was 21, landed 4", for a test's record of its runs (RecordProperty).
inline std::string outcomesText(const PressOutcomes &outcomes)
{
    std::string text;
    for (const auto &[outcome, runs] : outcomes)
        text += (text.empty() ? "" : ", ") + outcome + " " + std::to_string(runs);
    return text;
}

namespace detail {

// The runs of one press: the sound press first, then one run per armed plan, each checked, each
// followed by the press again on a sound disk.
class PressRuns {
public:
    PressRuns(qd::qt::ScriptedSeam &seam, const EveryStepPress &p) : m_seam(seam), m_p(p) {}

    // The press on a sound disk: its steps, checked to write what a sound press writes.
    StepCounts sound()
    {
        m_p.fresh();
        const StepCounts steps = allStepsOf([&] { m_soundTold = pressAnswering(m_p.press); });
        EXPECT_EQ(state(), m_p.after) << "a press on a sound disk writes";
        EXPECT_FALSE(says(m_soundTold, m_p.asItWas) || says(m_soundTold, m_p.mayHold)) << m_soundTold.toStdString();
        EXPECT_GT(steps.all, 0);
        m_failedBefore = failures();
        return steps;
    }

    // The steps the press takes with `arm` armed (the road a failure sends it on), nothing checked.
    int stepsUnder(const std::function<void()> &arm)
    {
        m_p.fresh();
        arm();
        pressAnswering(m_p.press);
        const int steps = qd::files::faults::count(qd::files::FileStep::All);
        qd::files::faults::clear();
        return steps;
    }

    // One run under the plan `arm` makes; `err` is the error number it arms.
    void run(const std::string &name, const std::function<void()> &arm, int err)
    {
        SCOPED_TRACE(name);
        m_p.fresh();
        arm();
        const QString told = pressAnswering(m_p.press);
        qd::files::faults::clear();
        const std::string now = state();
        SCOPED_TRACE(told.toStdString());
        std::string outcome;
        if (says(told, m_p.mayHold)) {
            outcome = "may hold";
            EXPECT_FALSE(says(told, m_p.asItWas)) << "a file that may hold the write is told as it was";
            EXPECT_FALSE(says(told, m_p.landed)) << "a write that may hold a part is told as landed";
        } else if (now == m_p.before) {
            outcome = "as it was";
            EXPECT_FALSE(told.isEmpty()) << "a press that wrote nothing says so";
            EXPECT_FALSE(says(told, m_p.landed)) << "a write that did not land is told as landed";
            if (m_p.refusalSaysAsItWas) {
                EXPECT_TRUE(says(told, m_p.asItWas)) << "a write refused says the file is as it was";
            }
        } else if (now == m_p.after) {
            outcome = told == m_soundTold ? "written" : "landed";
            EXPECT_FALSE(says(told, m_p.asItWas)) << "a write that landed is told as not written";
            if (outcome == "landed" && !m_p.landed.isEmpty()) {
                EXPECT_TRUE(says(told, m_p.landed)) << "a write that landed is told so";
            }
            if (outcome == "landed")
                m_p.landedLeaves();
        } else {
            outcome = "may hold";
            ADD_FAILURE() << "a file changed in part is not told so";
        }
        if (outcome != "written") {
            bool named = told.contains(m_p.fileName);
            for (const QString &other : m_p.alsoNamed)
                named = named || told.contains(other);
            EXPECT_TRUE(named && told.contains(QString::fromUtf8(std::strerror(err))))
                << "the file and the system's reason";
        }
        m_p.failureLeaves();
        ++outcomes[outcome];

        // The same press again on a sound disk, the form as the failure left it.
        const std::string left = state();
        pressAnswering(m_p.again ? m_p.again : m_p.press);
        const std::string again = state();
        if (left == m_p.before)
            EXPECT_EQ(again, m_p.after) << "the press again writes";
        else
            EXPECT_TRUE(again == left || again == m_p.after) << "nothing is written twice";
    }

    // The runs stop at the first one that failed a check, its trace naming the failures armed.
    bool failed() const { return failures() > m_failedBefore; }

    PressOutcomes outcomes;

private:
    // Words that are given and found in a message; no words are never found.
    static bool says(const QString &told, const QString &words) { return !words.isEmpty() && told.contains(words); }
    static int failures()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }
    std::string state() const { return m_p.read ? m_p.read() : readBytes(m_p.file); }
    QString pressAnswering(const std::function<void()> &press)
    {
        m_seam.clearCalls();
        m_seam.clearScript();
        m_p.script();
        for (int i = 0; i < 8; ++i)
            m_seam.answerMessage(qd::qt::Answer::Ok);
        press();
        m_seam.clearScript();
        return m_seam.messages().join(QStringLiteral(" / "));
    }

    qd::qt::ScriptedSeam &m_seam;
    const EveryStepPress &m_p;
    QString m_soundTold;
    int m_failedBefore = 0;
};

} // namespace detail

inline PressOutcomes pressUnderEveryStep(qd::qt::ScriptedSeam &seam, const EveryStepPress &p)
{
    detail::PressRuns runs(seam, p);
    for (const FaultCase &c : everyStepCases(runs.sound())) {
        runs.run(c.name(), [&] { c.arm(); }, c.err);
        if (runs.failed())
            break;
    }
    return runs.outcomes;
}

// The press under two failures in one run, each once: every step n of the press, and every later
// step m of the road that the failure at n sends it on (counted from the same arm). The press
// again on a sound disk follows each run, as above. The outcomes are counted as above.
inline PressOutcomes pressUnderEveryPair(qd::qt::ScriptedSeam &seam, const EveryStepPress &p, int err = ENOSPC)
{
    using qd::files::FileStep;
    detail::PressRuns runs(seam, p);
    const StepCounts steps = runs.sound();
    for (int n = 1; n <= steps.all && !runs.failed(); ++n) {
        const FaultCase first{FileStep::All, n, err};
        const int road = runs.stepsUnder([&] { first.arm(); });
        for (int m = n + 1; m <= road && !runs.failed(); ++m) {
            const FaultPair pair{first, {FileStep::All, m, err}};
            runs.run(pair.name(), [&] { pair.arm(); }, err);
        }
    }
    return runs.outcomes;
}

} // namespace qd::testing
