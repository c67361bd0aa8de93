#include "start_number.h"
#include "shell/error_numbers.h"

namespace qm {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

std::optional<qint16> fail(int *errorNumber, int number)
{
    if (errorNumber)
        *errorNumber = number;
    return std::nullopt;
}

} // namespace

std::optional<qint16> convertStartNumber(const QString &text, int *errorNumber)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text.at(i)))
        ++i;

    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }

    // Accumulate with a cap so arbitrarily long digit strings cannot wrap.
    const qsizetype digitsStart = i;
    qint64 magnitude = 0;
    bool tooLarge = false;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        if (!tooLarge) {
            magnitude = magnitude * 10 + (text.at(i).unicode() - '0');
            if (magnitude > 32768)
                tooLarge = true;
        }
        ++i;
    }
    if (i == digitsStart)
        return fail(errorNumber, err::TypeMismatch);

    while (i < n && isBlank(text.at(i)))
        ++i;
    if (i != n)
        return fail(errorNumber, err::TypeMismatch);

    const qint64 value = negative ? -magnitude : magnitude;
    if (tooLarge || value < -32768 || value > 32767)
        return fail(errorNumber, err::Overflow);
    return static_cast<qint16>(value);
}

} // namespace qm
