#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "net/Errors.h"
#include "net/TextCodec.h"
#include "net/WireDates.h"

// A date text as a reply carries it, read as bytes (the plain fast path) and as text (the full
// reader); both must agree wherever the fast path answers.
namespace fuzz {

int wireDates(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QString text = decodeReply(bytes);

    const QDate plainBytes = plainWireDate(QByteArrayView(bytes));
    const QDate plainText = plainWireDate(QStringView(text));
    expect(plainBytes == plainText, "the fast path reads bytes and text alike");

    const std::optional<QDateTime> converted = tryWireToDateTime(text);
    if (plainText.isValid()) {
        expect(converted && converted->date() == plainText && converted->time() == QTime(0, 0),
            "the fast path agrees with the full reader");
        expect(plainWireDate(formatWireDate(plainText)) == plainText, "a plain date writes back");
    }
    try {
        const QDateTime read = wireToDateTime(text);
        expect(converted && read == *converted, "both readers agree");
        const QDateTime shifted = transferDate(QStringView(text));
        expect(shifted.date() == transferDate(read.date()), "a transfer date is a day later");
        expect(shifted.time() == read.time(), "a transfer date keeps its time");
        expect(!isNoDate(formatWireDate(read.date())), "a date read is a date");
    } catch (const DateError &) {
        expect(!converted, "only a text that does not convert throws");
    }
    return 0;
}

} // namespace fuzz
