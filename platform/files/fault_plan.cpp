/*
 * Keeps one process-wide failure plan behind a single mutex: arm() replaces it, armAlso() appends
 * to it, and shouldFail(), called by the file layer before each step, counts the step and decides
 * from the armed entries whether it fails. Counts are kept per kind, plus the Any and All slots,
 * so an entry's nth is compared with the count of its own kind since the last arm or clear. Every
 * matching entry fails the step, but errno takes the error of the first one in plan order.
 */
#include "platform/files/fault_plan.h"

#include <array>
#include <mutex>
#include <vector>

namespace qd::files::faults {

namespace {

// One count slot per enum value; All is the last value.
constexpr std::size_t kKinds = static_cast<std::size_t>(FileStep::All) + 1;

// Relies on the enum order: the five kinds that change a file all come before Open.
bool changesAFile(FileStep step) { return step < FileStep::Open; }

// Whether a step of kind `step` is one of the kind `armed`.
bool isOfKind(FileStep step, FileStep armed)
{
    return armed == FileStep::All || (armed == FileStep::Any && changesAFile(step)) || armed == step;
}

// One failure of the plan.
struct Armed {
    FileStep step = FileStep::Any;
    int nth = 0;
    int err = 0;
    FaultMode mode = FaultMode::Once;
    bool fired = false;
};

struct Plan {
    std::vector<Armed> armed; // arm()'s failure first, then those of armAlso()
    // Indexed by FileStep; a step bumps its own slot, Any when it changes a file, and All.
    std::array<int, kKinds> counts{};
};

std::mutex g_mutex;
Plan g_plan;

Armed armedOf(FileStep step, int nth, int err, FaultMode mode)
{
    // A short write is counted as a write whatever kind was given, since only writes can be short.
    return Armed{mode == FaultMode::ShortWrite ? FileStep::Write : step, nth, err, mode, false};
}

} // namespace

void arm(FileStep step, int nth, int err, FaultMode mode)
{
    std::lock_guard lock(g_mutex);
    g_plan = Plan{};
    if (nth > 0)
        g_plan.armed.push_back(armedOf(step, nth, err, mode));
}

void armAlso(FileStep step, int nth, int err, FaultMode mode)
{
    std::lock_guard lock(g_mutex);
    if (nth > 0)
        g_plan.armed.push_back(armedOf(step, nth, err, mode));
}

void clear()
{
    std::lock_guard lock(g_mutex);
    g_plan = Plan{};
}

int count(FileStep step)
{
    std::lock_guard lock(g_mutex);
    return g_plan.counts[static_cast<std::size_t>(step)];
}

bool fired()
{
    std::lock_guard lock(g_mutex);
    return !g_plan.armed.empty() && g_plan.armed.front().fired;
}

int firedCount()
{
    std::lock_guard lock(g_mutex);
    int n = 0;
    for (const Armed &a : g_plan.armed)
        n += a.fired ? 1 : 0;
    return n;
}

bool shouldFail(FileStep step, bool *first)
{
    if (first)
        *first = false;
    std::lock_guard lock(g_mutex);
    ++g_plan.counts[static_cast<std::size_t>(step)];
    if (changesAFile(step))
        ++g_plan.counts[static_cast<std::size_t>(FileStep::Any)];
    ++g_plan.counts[static_cast<std::size_t>(FileStep::All)];
    bool fails = false;
    int err = 0;
    for (Armed &a : g_plan.armed) {
        if (!isOfKind(step, a.step))
            continue;
        // A fired Once entry is spent; a fired FromThenOn or ShortWrite entry fails every later
        // step of its kind. An unfired entry fires when its kind's count reaches nth: arm(Write,
        // 3) lets two writes through and fails the third.
        if (a.fired) {
            if (a.mode == FaultMode::Once)
                continue;
        } else if (g_plan.counts[static_cast<std::size_t>(a.step)] == a.nth) {
            a.fired = true;
            if (first)
                *first = true;
        } else {
            continue;
        }
        // When several entries hit one step, errno comes from the first of them in plan order.
        if (!fails)
            err = a.err;
        fails = true;
    }
    if (fails)
        errno = err;
    return fails;
}

} // namespace qd::files::faults
