/*
 * Turns a captured exception into an error box: a KorvanError's message, a std::exception's text
 * read in the local encoding, or a fixed text otherwise.
 */
#include "ui/Guard.h"

#include "net/Errors.h"
#include "ui/Messages.h"

#include <exception>

namespace ui {

void showFailure(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KorvanError &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QStringLiteral("Terjadi kesalahan yang tidak dikenal"));
    }
}

} // namespace ui
