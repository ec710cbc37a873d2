/*
 * Works out what became of a voucher transfer whose reply was lost, and puts it into words for the
 * user. readServerBalances gives the balances as they stand now. transferOutcome compares them
 * with before.moved(paid, free) and with before itself. lostTransferMessage turns the outcome, the
 * way the reply was lost and the balances into the text shown. Nothing here sends the transfer
 * again.
 */
#include "vouchers/LostTransfer.h"

#include "api/Endpoints.h"
#include "api/Replies.h"
#include "main/WholeNumber.h"
#include "net/Errors.h"
#include "net/Http.h"

namespace vouchers {

Balances Balances::moved(qint64 paid, qint64 free) const
{
    // The promoter gains exactly what the branch loses; e.g. before {10, 2, 100, 20} moved(5, 1)
    // gives {15, 3, 95, 19}.
    return { promoterPaid + paid, promoterFree + free, branchPaid - paid, branchFree - free };
}

TransferOutcome transferOutcome(
    const Balances &before, const std::optional<Balances> &now, qint64 paid, qint64 free)
{
    if (!now)
        return TransferOutcome::Unknown;
    // E.g. before {10, 2, 100, 20} sending 5 paid and 1 free: now {15, 3, 95, 19} is Recorded, now
    // {10, 2, 100, 20} is NotRecorded, and now {12, 2, 98, 20} is Unknown.
    if (*now == before.moved(paid, free))
        return TransferOutcome::Recorded;
    if (*now == before)
        return TransferOutcome::NotRecorded;
    return TransferOutcome::Unknown;
}

Balances readServerBalances(const QString &node, const QString &promoter, const QString &branch)
{
    // The promoter's balance is read from the raw reply. The branch's comes through getList with
    // its own error field, which is rethrown so that both failures reach the caller as exceptions.
    const api::VoucherTotals held =
        api::readPromoterBalance(getUrlBytes(api::promoterBalanceUrl(node, promoter)));
    const api::BranchBalance stock =
        getList(api::branchBalanceUrl(node, branch), api::readBranchBalance);
    if (stock.error)
        throw *stock.error;
    // A missing branch total is refused rather than taken as zero, since it would then be compared
    // as if it were a real balance.
    if (!stock.totalV || !stock.totalF)
        throw ReplyError(QStringLiteral("Saldo cabang tidak ada dalam jawaban server"));
    return { wholeNumber(held.totalV), wholeNumber(held.totalF), wholeNumber(*stock.totalV),
        wholeNumber(*stock.totalF) };
}

QString lostTransferMessage(TransferOutcome outcome, const QString &lost,
    const std::optional<Balances> &now, const QString &rereadFailure)
{
    QString text =
        QStringLiteral("Jawaban server atas transaksi voucher tidak diterima utuh (%1).\n\n")
            .arg(lost);
    // Recorded and NotRecorded return at once; Unknown falls through to the text after the switch.
    switch (outcome) {
    case TransferOutcome::Recorded:
        return text
            + QStringLiteral("Saldo di server sudah berubah sebesar jumlah yang dikirim: "
                             "transaksi voucher tercatat.");
    case TransferOutcome::NotRecorded:
        return text
            + QStringLiteral("Saldo di server tidak berubah: transaksi voucher tidak tercatat. "
                             "Jumlahnya masih di layar; simpan lagi bila perlu.");
    case TransferOutcome::Unknown:
        break;
    }
    text += QStringLiteral("Hasil transaksi voucher tidak diketahui");
    // With balances read again, the user sees all four current figures; without them, the reason
    // the read failed.
    if (now) {
        text += QStringLiteral(": saldo di server berubah dengan cara lain. Saldo sekarang: "
                               "promotor Bayar %1, Free %2; cabang Bayar %3, Free %4.")
                    .arg(now->promoterPaid)
                    .arg(now->promoterFree)
                    .arg(now->branchPaid)
                    .arg(now->branchFree);
    } else {
        text += QStringLiteral(": saldo tidak dapat dibaca lagi (%1).").arg(rereadFailure);
    }
    return text
        + QStringLiteral("\n\nPeriksa di \"View Transaksi Voucher\" sebelum menyimpan lagi.");
}

} // namespace vouchers
