#pragma once
// A rename recipe: a name template of tokens and text, a find and replace,
// a change of letter case and a numbering order. NameRecipe is the value a
// user writes (and a preset keeps, in the text form below); CompiledRecipe
// is the same checked and made ready to name thousands of files, with the
// recipe's faults as typed errors where it cannot be.
//
// Template tokens, in braces ({{ and }} are literal braces):
//   {name}      the old name without its extension
//   {ext}       the old extension with its dot (".jpg"), empty for none
//   {folder}    the name of the file's folder
//   {counter}   the entry's number in the numbering order; options
//               {counter:width=3,start=1,step=1} (each may be left out)
//   {modified}  the date and time of the last change, {modified:FORMAT}
//   {taken}     the date the picture was taken (its metadata), else the
//               date modified, {taken:FORMAT}
// FORMAT uses the letters of DateFormat (default yyyy-MM-dd). The extension
// is what follows the last dot, unless that dot begins the name (".profile"
// has none). An empty template is the old name as it is.
//
// Then find and replace (plain text, or a regular expression whose groups
// the replacement names \1 to \99, \0 the whole match, \\ a backslash), in
// the new name's part before its extension, the extension, or both; then
// the letter case of the part chosen for it.

#include "renamer/civil_time.h"
#include "renamer/selection_entry.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <utility>

namespace qm {

// Where in the new name a step applies.
enum class NamePart { Name, Extension, Both };
enum class FindMode { Plain, RegularExpression };
enum class LetterCase { Unchanged, Lower, Upper, Title, FirstLetter };

struct NameRecipe
{
    QString nameTemplate;
    QString find;
    QString replace;
    FindMode findMode = FindMode::Plain;
    bool matchCase = false;
    NamePart findIn = NamePart::Name;
    LetterCase letterCase = LetterCase::Unchanged;
    NamePart caseIn = NamePart::Both;
    NumberingOrder order = NumberingOrder::Selected;

    // The text form (a preset file holds it): UTF-8 JSON, its format's
    // version first.
    QByteArray toText() const;

    friend bool operator==(const NameRecipe &, const NameRecipe &) = default;
};

// Why a recipe's text form cannot be read.
struct RecipeTextProblem
{
    enum class Kind {
        Damaged,      // not the text form of a recipe (detail says where)
        NewerVersion, // written by a later Quillmark (version says which)
    };
    Kind kind = Kind::Damaged;
    int version = 0;
    QString detail;
};

// The recipe of a text form, or why there is none.
struct RecipeText
{
    std::optional<NameRecipe> recipe;
    std::optional<RecipeTextProblem> problem;
};
RecipeText recipeFromText(const QByteArray &text);

// The format version that toText writes and recipeFromText reads (and every
// older one).
inline constexpr int kRecipeTextVersion = 1;

struct RecipeError
{
    enum class Field { Template, Find, Replace };
    enum class Kind {
        UnclosedToken,     // a "{" without its "}"
        StrayClosingBrace, // a "}" that closes nothing (write "}}")
        EmptyToken,        // "{}"
        UnknownToken,      // detail: the token's name
        TakesNoOptions,    // detail: the token's name
        UnknownOption,     // detail: the option
        BadNumber,         // detail: the option
        NumberOutOfRange,  // detail: the option; low and high
        BadExpression,     // detail: the expression's own message
        BadBackslash,      // in a replacement: neither a group nor "\\"
        NoSuchGroup,       // detail: the group's number; high: the groups there are
    };
    Field field = Field::Template;
    Kind kind = Kind::UnknownToken;
    int position = 0; // 0-based, in the field's text
    QString detail;
    qint64 low = 0, high = 0;

    friend bool operator==(const RecipeError &, const RecipeError &) = default;
};

// One entry as a recipe sees it.
struct RecipeEntry
{
    QString fileName;
    QString directory;
    CivilTime modified; // not valid when unknown
    CivilTime taken;    // not valid when the picture tells none
    // The folder's name when already known (many entries share a
    // directory); null: taken from directory.
    QString folder = QString();
};

// The last part of a directory, whatever separators end it ("" for "/").
QString folderNameOf(const QString &directory);

struct RecipeCompilation;

class CompiledRecipe
{
public:
    static RecipeCompilation compile(const NameRecipe &recipe);

    const NameRecipe &recipe() const { return m_recipe; }
    // What the names need read of each file: its time of change (also as
    // the fallback of the date taken), the picture's date taken.
    bool needsModified() const { return m_needsModified || needsTaken(); }
    bool needsTaken() const { return m_needsTaken || m_recipe.order == NumberingOrder::ByTaken; }

    // The new name of entry, numbered at position (0 for the first).
    QString newName(const RecipeEntry &entry, qsizetype position) const;

private:
    enum class Token : quint8 { Text, Name, Extension, Folder, Counter, Modified, Taken };
    struct Piece
    {
        explicit Piece(Token t = Token::Text, QString s = QString()) : token(t), text(std::move(s)) {}
        Token token;
        QString text;
        DateFormat date;
        int width = 1;
        qint64 start = 1;
        qint64 step = 1;
    };
    struct Replacement
    {
        int group = -1; // -1: text
        QString text;
    };

    explicit CompiledRecipe(NameRecipe recipe) : m_recipe(std::move(recipe)) {}
    void compileTemplate(QList<RecipeError> &errors);
    void compileFind(QList<RecipeError> &errors);
    QString replaced(const QString &part) const;

    NameRecipe m_recipe;
    QList<Piece> m_pieces;
    bool m_needsModified = false;
    bool m_needsTaken = false;
    bool m_finds = false;
    QRegularExpression m_expression;
    QList<Replacement> m_replacement;
};

struct RecipeCompilation
{
    std::optional<CompiledRecipe> recipe; // set when errors is empty
    QList<RecipeError> errors;
};

// The letter case of text; Title starts each word with a capital (a word
// runs over letters, digits and apostrophes), FirstLetter the text's first
// letter, the rest small.
QString changeCase(const QString &text, LetterCase letterCase);

// The name split before its extension: "photo.JPG" is "photo" and ".JPG";
// ".profile" and "README" have none.
qsizetype extensionStart(const QString &name);

} // namespace qm
