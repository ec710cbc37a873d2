/*
 * Declares the reply builders, one per endpoint. Each takes the branch model and the path's
 * parameters and returns a complete JSON body as text.
 */
#pragma once

#include "DevData.h"

// Compact JSON replies of the central server's endpoints, built from the branch model.
namespace devdata {

// {key: word}, e.g. {"Pesan":"OK"}; the promoter edit answers under "pesan".
std::string statusReply(const char *key, std::string_view word);

// A failed login shows as an empty data object, not as an error.
std::string loginReply(const DevState &state, std::string_view userId, std::string_view password);
std::string promotersReply(const DevState &state, std::string_view branch);
std::string branchBalanceReply(const DevState &state, std::string_view branch);
std::string promoterBalanceReply(const DevState &state, std::string_view promoter);
std::string provincesReply(const DevState &state);
std::string citiesReply(const DevState &state, std::string_view province);
// Answers {"Pesan":"NO"} for an unknown branch.
std::string topTenReply(const DevState &state, std::string_view branch);
// Ranks only that branch's promoters and adds each one's Ke count.
std::string branchTopTenReply(const DevState &state, std::string_view branch);
std::string heldVouchersReply(const DevState &state, std::string_view holder);
std::string promoterTransfersReply(
    const DevState &state, std::string_view promoter, const Period &period);
std::string branchTransfersReply(
    const DevState &state, std::string_view branch, const Period &period);
// One row per disposition and promoter.
std::string transferRecapReply(
    const DevState &state, std::string_view branch, const Period &period);
std::string promoterKeyReply(const DevState &state, std::string_view promoter);
std::string promoterTestsReply(
    const DevState &state, std::string_view promoter, const Period &period);
std::string branchTestsReply(const DevState &state, std::string_view branch, const Period &period);
std::string testRecapReply(const DevState &state, std::string_view branch, const Period &period);

} // namespace devdata
