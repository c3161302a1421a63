/*
 * Counts the file steps an operation takes and builds from those counts the failure cases the
 * fault-injection runs arm. Each count clears the fault plan before and after the operation, so it
 * counts that operation alone and leaves nothing behind for the next run. entriesOf lists what a
 * run leaves in a folder, lock files left out.
 */
#include "tests/support/fault_runs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace qd::testing {

int stepsOf(const std::function<void()> &op)
{
    // Cleared on both sides of `op`, as in allStepsOf, so earlier steps are not counted and this
    // count does not reach the next run.
    qd::files::faults::clear();
    op();
    const int steps = qd::files::faults::count(qd::files::FileStep::Any);
    qd::files::faults::clear();
    return steps;
}

std::string FaultCase::name() const
{
    static const char *const kinds[] = {"write", "flush", "rename", "close", "truncate",
                                        "open",  "read",  "folder", "step",  "step"};
    // The kinds table is indexed by FileStep and All is its last index, so an All case is named
    // "step"; a kind added to FileStep without a name here fails this assert instead of reading
    // past the table.
    static_assert(std::size(kinds) == static_cast<std::size_t>(qd::files::FileStep::All) + 1, "a name for every kind");
    static const char *const modes[] = {"", "every ", "short "};
    const char *const suffix = mode == qd::files::FaultMode::FromThenOn ? " from then on" : "";
    return std::string(modes[static_cast<int>(mode)]) + kinds[static_cast<int>(step)] + " " + std::to_string(nth) +
           suffix + " (" + std::strerror(err) + ")";
}

StepCounts allStepsOf(const std::function<void()> &op)
{
    qd::files::faults::clear();
    op();
    const StepCounts counts{qd::files::faults::count(qd::files::FileStep::All),
                            qd::files::faults::count(qd::files::FileStep::Write)};
    qd::files::faults::clear();
    return counts;
}

// The cases follow the counts: with 5 steps, 2 of them writes, this gives 5 once cases, 5
// from-then-on cases and 2 short writes, 12 in all, each numbered from 1.
std::vector<FaultCase> everyStepCases(const StepCounts &steps, int err)
{
    using qd::files::FaultMode;
    using qd::files::FileStep;
    std::vector<FaultCase> cases;
    for (int n = 1; n <= steps.all; ++n)
        cases.push_back({FileStep::All, n, err, FaultMode::Once});
    for (int n = 1; n <= steps.all; ++n)
        cases.push_back({FileStep::All, n, err, FaultMode::FromThenOn});
    for (int n = 1; n <= steps.writes; ++n)
        cases.push_back({FileStep::Write, n, err, FaultMode::ShortWrite});
    return cases;
}

std::vector<FaultCase> faultCases(int steps)
{
    std::vector<FaultCase> cases;
    for (int n = 1; n <= steps; ++n)
        cases.push_back({qd::files::FileStep::Any, n, ENOSPC});
    cases.push_back({qd::files::FileStep::Flush, 1, EIO});
    return cases;
}

std::vector<std::string> entriesOf(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Keeps only names shorter than ".a.lock" or not of the form ".<name>.lock", so a bare
        // "..lock" (6 characters) stays listed; the sort makes two listings comparable whatever
        // order the folder yields.
        if (!(name.size() > 6 && name.front() == '.' && name.ends_with(".lock")))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qd::testing
