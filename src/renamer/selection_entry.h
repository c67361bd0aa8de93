#pragma once
// The rename window's selection list and the settings of a rename run.

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace qm {

class CompiledRecipe;

struct SelectionEntry
{
    QString Directory;  // as the file browser reports it
    QString FileName;   // the listed name, without directory
    // Filled during a run only.
    QString OldPath;
    QString NameHead;
    QString NameTail;
    QString IndexText;
    QString NewPath;
};

enum class IndexScheme { Index0001, Index001, Index01, OwnStart };

// The order in which entries are numbered (and renamed). ByTaken goes by the
// date a picture was taken, else by its date modified.
enum class NumberingOrder { Selected, ByName, ByModified, BySize, ByTaken };

struct RenameSettings
{
    QString NewName;          // "*" keeps each file's own name
    IndexScheme Scheme = IndexScheme::Index0001;
    QString StartText;        // OwnStart only
    bool KeepExtension = true;
    QString NewExtension;     // without the dot; used when KeepExtension is false
    NumberingOrder Order = NumberingOrder::Selected;
    // While a name template is on, it decides every new name and the four
    // fields above are not read.
    std::shared_ptr<const CompiledRecipe> Recipe;
};

// Ordered list of selected files; no two entries share a FileName. The name
// lookup keeps "already selected?" constant-time for large selections.
class SelectionList
{
public:
    static constexpr int kMaxEntries = 32767;

    int size() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool isFull() const { return size() >= kMaxEntries; }
    const SelectionEntry &at(int i) const { return m_entries.at(i); }
    // The engine fills the derived fields in place; FileName must not change.
    SelectionEntry &entry(int i) { return m_entries[i]; }
    const QList<SelectionEntry> &entries() const { return m_entries; }

    // Exact, case-sensitive comparison of names; directories are not compared.
    bool AlreadySelected(const QString &fileName) const { return m_names.contains(fileName); }

    // Appends unless the name is already selected or the list is full;
    // returns whether the entry was added.
    bool append(const QString &directory, const QString &fileName);
    void removeAt(int i);
    // Removes the entries at rows in one pass (UNSELECT of the highlighted
    // rows); the others keep their order, each with its own directory. Rows
    // outside the list and repeated rows are ignored.
    void removeRows(const QList<int> &rows);
    void clear();

private:
    QList<SelectionEntry> m_entries;
    QSet<QString> m_names;
};

} // namespace qm
