#pragma once
// The text a field shows when its stored result is empty: the base text of
// an equation field (a reading guide above Japanese text is one), or the
// character that a SYMBOL field names.

#include <QString>

namespace qm {

struct FieldText
{
    QString text;         // empty: the field shows nothing of its own
    bool symbol = false;  // text is one character code of a SYMBOL field
    bool unicode = false; // the code is Unicode (\u), not a byte of the font
    QString fontName;     // the SYMBOL field's \f font; empty: the field's own
};

FieldText fieldTextWithoutResult(const QString &instruction);

} // namespace qm
