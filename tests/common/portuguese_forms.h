#pragma once
// Words and turns of European Portuguese. The program's Portuguese is the
// Brazilian form throughout (its windows, messages, --help, menu entry and
// Qt's dialogs), for both Portuguese language ids.

#include <QRegularExpression>
#include <QStringList>

namespace qm::test {

// The European forms found in text, each as it stands there.
inline QStringList europeanPortugueseIn(const QString &text)
{
    static const QRegularExpression forms(
        QStringLiteral("\\b(ficheiros?|ecrãs?|utilizador(es)?|registos?|guardar|guardad[ao]s?|saltar|"
                       "demasiado|pretende|definições|rato|actual|directórios?|num|numa|"
                       "ligaç(ão|ões) simbólicas?|só de leitura|[Aa] (abrir|passar|guardar|ler|escrever|copiar))\\b"
                       "|\\w+-se-\\w+|N\\.º|«|»"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (auto it = forms.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

} // namespace qm::test
