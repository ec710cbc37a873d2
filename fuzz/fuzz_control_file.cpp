#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "update/ControlFile.h"
#include "update/UpdateSignature.h"
#include "update/UpdateStatus.h"

// An update control file as the update check downloads it: read, checked against the built-in
// key, and written back as the signing tool writes it, which must read back to the same fields.
namespace fuzz {

int controlFile(const std::uint8_t *data, std::size_t size)
{
    ControlFile control;
    try {
        control = parseControlFile(bytesOf(data, size));
    } catch (const UpdateError &) {
        return 0;
    }
    verifyControlFile(control);
    for (const UpdateFile &file : control.files)
        expect(isSafeUpdatePath(file.name) && file.sha256.size() == 32, "a file entry is safe");

    const QByteArray signedContent = canonicalContent(control);
    ControlFile again;
    try {
        again = parseControlFile(formatControlFile(control));
    } catch (const UpdateError &) {
        expect(false, "a control file written from one read reads back");
    }
    expect(canonicalContent(again) == signedContent, "a written control file signs the same");
    expect(again.signature == control.signature, "a written control file keeps its signature");
    return 0;
}

} // namespace fuzz
