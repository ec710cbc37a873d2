#pragma once

#include <QString>

#include <optional>

// A voucher transfer whose answer was lost: the request went out, but whether the server recorded
// it is only known from the balances, read again and compared with those before sending. Nothing
// is ever sent again on the user's behalf.
namespace vouchers {

struct Balances
{
    qint64 promoterPaid = 0;
    qint64 promoterFree = 0;
    qint64 branchPaid = 0;
    qint64 branchFree = 0;

    bool operator==(const Balances &) const = default;

    // The balances once `paid` and `free` vouchers have gone from the branch to the promoter.
    Balances moved(qint64 paid, qint64 free) const;
};

enum class TransferOutcome
{
    Recorded, // moved by exactly the amounts
    NotRecorded, // unchanged
    Unknown, // anything else: someone else moved vouchers meanwhile, or the balances are unknown
};

// `now` is empty when the balances could not be read again.
TransferOutcome transferOutcome(
    const Balances &before, const std::optional<Balances> &now, qint64 paid, qint64 free);

// The promoter's and the branch's balances as the server holds them now; throws when either
// cannot be read.
Balances readServerBalances(const QString &node, const QString &promoter, const QString &branch);

// What the user is told: `lost` says how the answer was lost, `rereadFailure` why the balances
// could not be read again (empty when they were).
QString lostTransferMessage(TransferOutcome outcome, const QString &lost,
    const std::optional<Balances> &now, const QString &rereadFailure);

} // namespace vouchers
