#pragma once

#include "DevData.h"

namespace devdata {

inline constexpr int defaultPromoterCount = 40;

// Branch C01 with promoterCount promoters beside three smaller branches, and four months of
// voucher stock, transfers and test results up to today. The same arguments give the same data.
DevState makeSampleState(int promoterCount, std::chrono::sys_days today);

// Report rows the sample history does not hold, made up on request: every promoter's transfers
// and tests in the ten years before the history, and, up to today, those of the promoters
// without a history of their own (all but the first 40 of a big branch). A day's rows depend
// only on the promoter and the day, so a period answers the same rows every time; they move no
// vouchers and count in no ranking. About a fifth of the promoters receive vouchers on a day and
// as many take tests, so a month of 40 promoters holds a few hundred of each, and more promoters
// hold more. `promoter` empty stands for the whole branch.
std::vector<Transfer> archivedTransfers(const DevState &state, std::string_view branch,
    const Period &period, std::string_view promoter = {});
std::vector<TestResult> archivedTests(const DevState &state, std::string_view branch,
    const Period &period, std::string_view promoter = {});

} // namespace devdata
