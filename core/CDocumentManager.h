#pragma once
// Every open document, keyed by its StrUniqueID, and the line and character
// statistics of the main window's status bar.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class CDocument;
class MainWindowLink;

// An ordered collection of documents under unique keys (letter case does
// not tell keys apart), in the order they were added.
class DocumentCollection {
public:
    // Throws 457 when the key is taken.
    void Add(CDocument *document, const QString &key);
    // Throws 5 when no document has that key.
    void Remove(const QString &key);
    CDocument *Item(const QString &key) const;
    bool Contains(const QString &key) const;
    int Count() const { return int(m_entries.size()); }
    // The documents in the order they were added.
    QList<CDocument *> items() const;

private:
    int indexOf(const QString &key) const;
    QList<QPair<QString, CDocument *>> m_entries;
    // The same documents by the folded letter case of their keys: finding
    // one costs the same however many documents are open.
    QHash<QString, CDocument *> m_byKey;
};

class CDocumentManager {
public:
    CDocumentManager() = default;
    // The documents still open forget their manager: a window torn down
    // with the main window after this must not reach back into it.
    ~CDocumentManager();
    CDocumentManager(const CDocumentManager &) = delete;
    CDocumentManager &operator=(const CDocumentManager &) = delete;

    DocumentCollection &MyDocuments() { return m_documents; }
    const DocumentCollection &MyDocuments() const { return m_documents; }

    // Status panel 5: column "/" line of the caret, when nothing is selected.
    void UpdateLineStats(CDocument *document);
    // Status panel 6: "Characters: ", the length of the text with each line
    // break counted as CR LF, and one blank.
    void UpdateChars(CDocument *document);

    MainWindowLink *TLMDIForm() const { return m_mdiForm; }
    void setTLMDIForm(MainWindowLink *form) { m_mdiForm = form; }

private:
    MainWindowLink *mdiForm() const;

    DocumentCollection m_documents;
    MainWindowLink *m_mdiForm = nullptr;
};

class QTextDocument;
// How many characters the text of the box's document has, each line break
// counting as its two characters CR and LF (whatever line ends the file
// has). From the document's own counters: the same cost for a 50 MB text
// as for a line.
qint64 documentCharacterCount(const QTextDocument *document);
