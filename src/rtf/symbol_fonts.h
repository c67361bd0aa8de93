#pragma once
// Text in the symbol fonts that documents use for bullets and signs: their
// bytes (and the private-use code points U+F020..U+F0FF that stand for them)
// mean the pictures the font draws, which Unicode has characters for.

#include "code_page.h"

#include <QStringView>

namespace qm {

enum class SymbolFont { None, Symbol, Wingdings, OpenSymbol };

// The font by its name, as a font table gives it; any other name is None.
SymbolFont symbolFontForName(QStringView name);

// The character that code shows in the font; codes the font does not
// recode come back unchanged.
char32_t symbolFontCharacter(SymbolFont font, char32_t code);

} // namespace qm
