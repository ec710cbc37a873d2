/*
 * Parses a typed voucher amount, and gives the reason it may not be sent, or an empty string when
 * it may.
 */
#include "vouchers/VoucherAmount.h"

#include <cmath>

namespace vouchers {

double amountValue(const QString &text, const QLocale &locale)
{
    QString digits = text;
    // Separators and spaces are removed first; e.g. with "," as group separator, "1,250.50" reads
    // as 1250.5. Text that does not parse, empty text included, and infinite values all read as 0.
    digits.remove(locale.groupSeparator());
    digits.remove(QChar::Space);
    bool ok = false;
    const double value = locale.toDouble(digits, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString amountProblem(Kind kind, double amount, qint64 balance)
{
    const bool paid = kind == Kind::Paid;
    if (amount < 0)
        return paid
            ? QStringLiteral("Jml. Voucher Tidak Boleh Lebih Kecil Dari NOL (0) ....!")
            : QStringLiteral("Jml. Voucher Free Tidak Boleh Lebih Kecil Dari NOL (0) ....!");
    // The checks run in order: negative, then fractional, then over the balance; e.g. 2.5 fails as
    // a fraction, while 120 against a balance of 100 fails only the last.
    if (amount != std::floor(amount))
        return paid ? QStringLiteral("Jml. Voucher Harus Bilangan Bulat ....!")
                    : QStringLiteral("Jml. Voucher Free Harus Bilangan Bulat ....!");
    if (amount > double(balance))
        return paid ? QStringLiteral("Jml. Voucher Pusat, Tidak Mencukupi ....!")
                    : QStringLiteral("Jml. Free Pusat, Tidak Mencukupi ....!");
    return {};
}

} // namespace vouchers
