/*
 * Builds the URL of each server request. Most requests append a fixed path to `base`; the rest
 * build an absolute http URL from a server address and a port of their own. Parameters are
 * percent-encoded one by one and dates are written as wire text, then joined with "/" in the order
 * each endpoint expects. Every function returns a string only; none sends a request.
 */
#include "api/Endpoints.h"

#include "net/WireDates.h"

#include <QUrl>

namespace api {

namespace {

QString absolute(const QString &server, int port, const QString &path)
{
    return QStringLiteral("http://%1:%2%3").arg(server).arg(port).arg(path);
}

// Joins the parts with one "/" between them, with none leading or trailing. Because the slash
// depends on the text built so far, an empty first part adds nothing: {"", "b"} gives "b", while
// {"a", "", "b"} gives "a//b".
QString segments(std::initializer_list<QString> params)
{
    QString path;
    for (const QString &p : params) {
        if (!path.isEmpty())
            path += u'/';
        path += p;
    }
    return path;
}

} // namespace

QString pathParam(const QString &value)
{
    // Letters, digits and -._~ stay as they are, and every other byte of the UTF-8 text is
    // encoded, for example "a/b c" becomes "a%2Fb%20c". The result is plain ASCII, so reading it
    // as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString pathDate(QDate date)
{
    return formatWireDate(date);
}

QString loginUrl(const QString &base, const QString &user, const QString &pass)
{
    // User and password travel inside the path, so both must be encoded. The last segment is a
    // fixed literal.
    return base + "userGet/login/" + segments({ pathParam(user), pathParam(pass), "CABANG" });
}

QString updUserPassUrl(const QString &base, const QString &user, const QString &pass)
{
    return base + "userGet/updUserPass/" + segments({ pathParam(user), pathParam(pass) });
}

QString cekServerUrl(const QString &base)
{
    return base + "server/cekServer";
}

QString promotersUrl(const QString &base, const QString &branch)
{
    return base + "proGetCab/pro/" + pathParam(branch);
}

QString branchBalanceUrl(const QString &base, const QString &branch)
{
    return base + "voucherGet/getProVoucher/" + pathParam(branch);
}

QString promoterBalanceUrl(const QString &base, const QString &promoter)
{
    return base + "voucherGet/getTotVoucher/" + pathParam(promoter);
}

QString promoterEditUrl(const QString &base, const QString &promoter)
{
    return base + "proPost/editCab/" + pathParam(promoter);
}

QString provincesUrl(const QString &base)
{
    return base + "kota/propinsi";
}

QString citiesUrl(const QString &base, const QString &province)
{
    return base + "kota/kota/" + pathParam(province);
}

QString topTenUrl(const QString &base, const QString &branch)
{
    return base + "server/MyTopTen/" + pathParam(branch);
}

QString branchTopTenUrl(const QString &server, const QString &branch)
{
    return absolute(server, 4994, "/api/server/MyTopCab/" + pathParam(branch));
}

QString voucherTransferUrl(const QString &base, const QString &branch)
{
    return base + "voucherPos/editCabVoucher/" + pathParam(branch);
}

QString vouchersHeldUrl(const QString &base, const QString &code)
{
    return base + "voucherGet/getList/" + pathParam(code);
}

QString promoterTransfersUrl(const QString &base, const QString &code, QDate from, QDate to)
{
    // The segment order differs between endpoints. Here it is code, from, to, "1";
    // promoterTestResultsUrl puts "1" first and the code last, and the printCab reports put
    // branch, "1", from, to.
    return base + "voucherGet/voucCabang/Pro/"
        + segments({ pathParam(code), pathDate(from), pathDate(to), "1" });
}

QString promoterKeyUrl(const QString &base, const QString &code)
{
    return base + "userGet/updOtorPass/" + pathParam(code);
}

QString branchTransfersUrl(const QString &server, const QString &branch, QDate from, QDate to)
{
    return absolute(server, 9902,
        "/hasil/repVoucherCab/"
            + segments({ pathParam(branch), pathDate(from), pathDate(to), "1" }));
}

QString branchVoucherRecapUrl(const QString &server, const QString &branch, QDate from, QDate to)
{
    return absolute(server, 9902,
        "/hasil/rekVoucherCab/"
            + segments({ pathParam(branch), pathDate(from), pathDate(to), "1" }));
}

QString promoterTestResultsUrl(const QString &base, QDate from, QDate to, const QString &code)
{
    return base + "print/repHasPro/1/"
        + segments({ pathDate(from), pathDate(to), pathParam(code) });
}

QString branchTestResultsUrl(const QString &base, const QString &branch, QDate from, QDate to)
{
    return base + "printCab/repHasAll/"
        + segments({ pathParam(branch), "1", pathDate(from), pathDate(to) });
}

QString testRecapUrl(const QString &base, const QString &branch, QDate from, QDate to)
{
    return base + "printCab/rekHasPro/"
        + segments({ pathParam(branch), "1", pathDate(from), pathDate(to) });
}

} // namespace api
