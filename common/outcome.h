// How every engine tells the caller whether an operation went through: the
// failure that stopped it (an enum class of the engine's own, whose first
// member None means nothing failed), the message for the user, and ok(). An
// outcome that carries results derives from it and adds them beside. Showing
// the message is left to the windows. No Qt.
#pragma once

#include <string>
#include <utility>

namespace common {

template <typename Failure> struct Outcome {
    Failure failure { Failure::None };
    std::string message; // "" when nothing failed

    bool ok() const { return failure == Failure::None; }
};

// A failed outcome of any kind, for a return statement.
template <typename Failure> Outcome<Failure> failed(Failure failure, std::string message = {})
{
    return { failure, std::move(message) };
}

} // namespace common
