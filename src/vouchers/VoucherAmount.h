#pragma once

#include <QLocale>
#include <QString>

// The amounts of a voucher transfer: how a field's text reads and why an amount cannot be sent.
namespace vouchers {

enum class Kind
{
    Paid,
    Free
};

// The number an amount field holds, read with `locale`: thousands separators are ignored, and a
// text that does not read as a number (empty, a lone "-") counts as 0.
double amountValue(const QString &text, const QLocale &locale = QLocale());

// Why `amount` of `kind` cannot leave the branch holding `balance`, in the window's own words;
// empty when it can. Vouchers are whole, so a fraction is refused rather than rounded.
QString amountProblem(Kind kind, double amount, qint64 balance);

} // namespace vouchers
