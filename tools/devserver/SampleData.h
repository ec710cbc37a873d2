#pragma once

#include "DevData.h"

namespace devdata {

inline constexpr int defaultPromoterCount = 40;

// Branch C01 with promoterCount promoters beside three smaller branches, and four months of
// voucher stock, transfers and test results up to today. The same arguments give the same data.
DevState makeSampleState(int promoterCount, std::chrono::sys_days today);

} // namespace devdata
