#pragma once

#include <QDate>
#include <QString>

// The URL of every server request. `base` is sURlNode; `server` is the default server address,
// which three requests use with ports of their own. Path parameters are percent-encoded, so a "/"
// in a user name or code stays inside its segment.
namespace api {

QString pathParam(const QString &value);
QString pathDate(QDate date);

QString loginUrl(const QString &base, const QString &user, const QString &pass);
QString updUserPassUrl(const QString &base, const QString &user, const QString &pass);
QString cekServerUrl(const QString &base);
QString promotersUrl(const QString &base, const QString &branch);
QString branchBalanceUrl(const QString &base, const QString &branch);
QString promoterBalanceUrl(const QString &base, const QString &promoter);
QString promoterEditUrl(const QString &base, const QString &promoter);
QString provincesUrl(const QString &base);
QString citiesUrl(const QString &base, const QString &province);
QString topTenUrl(const QString &base, const QString &branch);
QString branchTopTenUrl(const QString &server, const QString &branch);
QString voucherTransferUrl(const QString &base, const QString &branch);
QString vouchersHeldUrl(const QString &base, const QString &code);
QString promoterTransfersUrl(const QString &base, const QString &code, QDate from, QDate to);
QString promoterKeyUrl(const QString &base, const QString &code);
QString branchTransfersUrl(const QString &server, const QString &branch, QDate from, QDate to);
QString branchVoucherRecapUrl(const QString &server, const QString &branch, QDate from, QDate to);
QString promoterTestResultsUrl(const QString &base, QDate from, QDate to, const QString &code);
QString branchTestResultsUrl(const QString &base, const QString &branch, QDate from, QDate to);
QString testRecapUrl(const QString &base, const QString &branch, QDate from, QDate to);

} // namespace api
