#pragma once

#include <QObject>

#include <type_traits>
#include <utility>

// The application's top-level error handler. No exception may cross a Qt frame, so every slot body
// runs inside guarded(): a failure shows its message in an error box and abandons the action at
// the point reached.
namespace ui {

void showFailure(std::exception_ptr failure);

template <typename F> void guarded(F &&action) noexcept
{
    try {
        std::forward<F>(action)();
    } catch (...) {
        showFailure(std::current_exception());
    }
}

// connect() whose slot runs guarded; like connect(), a slot may ignore the signal's arguments.
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QObject *context, F slot)
{
    return QObject::connect(sender, signal, context, [slot = std::move(slot)](auto &&...args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const F &, decltype(args)...>)
                slot(std::forward<decltype(args)>(args)...);
            else
                slot();
        });
    });
}

} // namespace ui
