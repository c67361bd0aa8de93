#pragma once
// Why an operation failed, as ports and their callers pass it on: the error
// number the program reports, the string-table text that says it in the
// user's language, and the particulars (a path, the system's own reason).
// Result<T> holds either what the operation made or its Failure, shaped as
// std::expected<T, Failure> so that it can become one once we build as C++23.
// One rename is asked only what went wrong: it answers std::optional<Failure>.

#include <QString>

#include <concepts>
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

private:
    std::optional<Failure> m_failure;
};

} // namespace qm
