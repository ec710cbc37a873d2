#pragma once

#include <QDate>
#include <QString>

// A transfer or voucher date as the lists show it: one day after the server's date
// (transferDate()), written "yyyy-mm-dd"; empty when there is none or it does not convert (the
// reading of the reply has reported that already).
QString shownTransferDate(const QString &wireText);

// The calendar month holding `day`, from its first to its last day.
struct MonthPeriod
{
    QDate first;
    QDate last;
};
MonthPeriod monthOf(QDate day);
// "2024-03-01 s/d 2024-03-31".
QString periodCaption(const MonthPeriod &period);
