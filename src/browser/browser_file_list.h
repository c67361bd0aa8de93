#pragma once
// The file list of a browser: the files of one directory that match the
// pattern, several of which can be highlighted at once.

#include "browser/file_pattern.h"

#include <QListWidget>

namespace qm {

class DirectoryLister;

class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    void setLister(DirectoryLister *lister);
    QString path() const { return m_path; }
    // A new directory refills the list; the same one leaves it and its
    // highlighting as they are.
    void setPath(const QString &path);
    QString pattern() const { return m_pattern.text(); }
    // Always refills.
    void setPattern(const QString &pattern);
    // Reads the directory again; the highlighting is lost.
    void refresh();

    // The listed names, in list order.
    const QStringList &names() const { return m_names; }
    // The rows that are highlighted, in ascending order.
    QList<int> highlightedRows() const;
    void highlightAll();
    void highlightRow(int row);
    void clearHighlight();

signals:
    void refilled();

private:
    DirectoryLister *m_lister = nullptr;
    QString m_path;
    FilePattern m_pattern{QStringLiteral("*.*")};
    QStringList m_names;
};

} // namespace qm
