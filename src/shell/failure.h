#pragma once
// Why an operation failed, as ports and their callers pass it on: the error
// number the program reports, the string-table text that says it in the
// user's language, and the particulars (a path, the system's own reason).
// Result<T> holds either what the operation made or its Failure, shaped as
// std::expected<T, Failure> so that it can become one once we build as C++23,
// with the members of it that chain steps: and_then, transform, or_else and
// value_or (and failedWith, our own, for the callers that tell one number).

#include <QString>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace qm {

struct Failure
{
    int number = 0;   // qm::err; 0 where none fits (a cancelled open, no memory)
    int stringId = 0; // the table text that says it; 0 where the detail says it all
    // The particulars as the user reads them after the table text: the
    // adapters word them (naming the path) with the system's own reason.
    QString detail;

    // The words the user reads: the table text in the program's language,
    // then the detail on a line of its own (CR, as messages break lines).
    QString text() const;

    friend bool operator==(const Failure &, const Failure &) = default;
};

template <typename T>
class [[nodiscard]] Result
{
public:
    template <typename U = T>
        requires std::constructible_from<T, U &&> && (!std::same_as<std::remove_cvref_t<U>, Result>)
        && (!std::same_as<std::remove_cvref_t<U>, Failure>)
    Result(U &&value) : m_state(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Asking a failure for its value (or a success for its failure) throws
    // std::bad_variant_access rather than reading what is not there.
    T &value() & { return std::get<0>(m_state); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    const Failure &error() const { return std::get<1>(m_state); }

    // Whether it failed, with this error number.
    bool failedWith(int number) const { return !has_value() && error().number == number; }

    // The value, or fallback after a failure.
    template <typename U>
    T value_or(U &&fallback) const &
    {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }
    template <typename U>
    T value_or(U &&fallback) &&
    {
        return has_value() ? std::move(value()) : static_cast<T>(std::forward<U>(fallback));
    }

    // The next step, given the value: f returns a Result of its own. After a
    // failure f is not called and the failure is passed on.
    template <typename F>
    auto and_then(F &&f) const &
    {
        using Next = std::remove_cvref_t<std::invoke_result_t<F, const T &>>;
        return has_value() ? std::invoke(std::forward<F>(f), value()) : Next(error());
    }
    template <typename F>
    auto and_then(F &&f) &&
    {
        using Next = std::remove_cvref_t<std::invoke_result_t<F, T &&>>;
        return has_value() ? std::invoke(std::forward<F>(f), std::move(value())) : Next(error());
    }

    // The value made into another by f (which cannot fail); a failure is
    // passed on.
    template <typename F>
    auto transform(F &&f) const &
    {
        using U = std::remove_cvref_t<std::invoke_result_t<F, const T &>>;
        if (!has_value())
            return Result<U>(error());
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(f), value());
            return Result<U>();
        } else {
            return Result<U>(std::invoke(std::forward<F>(f), value()));
        }
    }

    // After a failure, f(failure) decides: a value after all, or a failure
    // (the same or another). A value is passed on and f is not called.
    template <typename F>
    Result or_else(F &&f) const &
    {
        return has_value() ? *this : Result(std::invoke(std::forward<F>(f), error()));
    }

private:
    std::variant<T, Failure> m_state;
};

// An operation that makes nothing: it worked, or here is why not.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool has_value() const { return !m_failure.has_value(); }
    explicit operator bool() const { return has_value(); }
    // Throws std::bad_optional_access after a success.
    const Failure &error() const { return m_failure.value(); }

    bool failedWith(int number) const { return !has_value() && error().number == number; }

    // The next step, once this one worked; after a failure f is not called.
    template <typename F>
    auto and_then(F &&f) const
    {
        using Next = std::remove_cvref_t<std::invoke_result_t<F>>;
        return has_value() ? std::invoke(std::forward<F>(f)) : Next(error());
    }

    // A value made by f once this worked; a failure is passed on.
    template <typename F>
    auto transform(F &&f) const
    {
        using U = std::remove_cvref_t<std::invoke_result_t<F>>;
        if (!has_value())
            return Result<U>(error());
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(f));
            return Result<U>();
        } else {
            return Result<U>(std::invoke(std::forward<F>(f)));
        }
    }

    // After a failure, f(failure) decides: success after all, or a failure.
    template <typename F>
    Result or_else(F &&f) const
    {
        return has_value() ? *this : Result(std::invoke(std::forward<F>(f), error()));
    }

private:
    std::optional<Failure> m_failure;
};

} // namespace qm
