/*
 * Keeps the open documents in a collection that holds each one twice, in an ordered list for
 * walking them in the order they were added and in a hash by case-folded key for lookup, and
 * writes a document's caret and character statistics to the main window's status bar. Add, Remove
 * and Item signal a bad key with RuntimeError rather than a return value. The status updates need
 * the main window link set first; without it they throw objectNotSet. Destroying the manager tells
 * every document still listed that it is gone.
 */
#include "CDocumentManager.h"
#include "CDocument.h"
#include "CRichTextBox.h"
#include "MainWindowLink.h"
#include "RuntimeError.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// Shared by Remove and Item for a key no document has.
RuntimeError invalidArgument()
{
    return RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

// A linear scan of the ordered list: the hash cannot tell where an entry sits in it, and Remove
// needs that position.
int DocumentCollection::indexOf(const QString &key) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Checking before either insert keeps list and hash in step; "doc1" after "Doc1" is refused, as
// keys differ only in case.
void DocumentCollection::Add(CDocument *document, const QString &key)
{
    if (Contains(key))
        throw RuntimeError(ErrNo::DuplicateKey,
                           QStringLiteral("This key is already associated with an element of this collection"));
    m_entries.append({key, document});
    m_byKey.insert(key.toCaseFolded(), document);
}

void DocumentCollection::Remove(const QString &key)
{
    const int i = indexOf(key);
    // Throws before touching either structure, so a failed Remove changes nothing.
    if (i < 0)
        throw invalidArgument();
    m_entries.removeAt(i);
    m_byKey.remove(key.toCaseFolded());
}

// The hash lookup, which costs the same however many documents are open.
CDocument *DocumentCollection::Item(const QString &key) const
{
    const auto found = m_byKey.constFind(key.toCaseFolded());
    if (found == m_byKey.constEnd())
        throw invalidArgument();
    return *found;
}

bool DocumentCollection::Contains(const QString &key) const
{
    return m_byKey.contains(key.toCaseFolded());
}

QList<CDocument *> DocumentCollection::items() const
{
    QList<CDocument *> result;
    result.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        result << entry.second;
    return result;
}

// For "ab\ncd": two blocks, characterCount 6 (four letters, two separators), so length 5 plus 1
// break gives 6, as for a, b, CR, LF, c, d. An empty document gives 1 - 1 + 0 = 0.
qint64 documentCharacterCount(const QTextDocument *document)
{
    // characterCount() holds one separator per block, the last block's
    // included, which is no character of the text; each other separator is
    // a line break, which counts twice.
    const qint64 breaks = document->blockCount() - 1;
    const qint64 length = document->characterCount() - 1;
    return length + breaks;
}

CDocumentManager::~CDocumentManager()
{
    // items() returns a copy, so the documents are walked even if one of them changes the
    // collection.
    for (CDocument *document : m_documents.items())
        document->managerReleased();
}

MainWindowLink *CDocumentManager::mdiForm() const
{
    if (!m_mdiForm)
        throw objectNotSet();
    return m_mdiForm;
}

void CDocumentManager::UpdateLineStats(CDocument *document)
{
    if (!document || !document->objTLRichTextBox() || !document->SourceRTB())
        throw objectNotSet();
    CRichTextBox *stats = document->objTLRichTextBox();
    stats->RefreshInformation();
    // With a selection the panel keeps its previous value.
    if (!document->SourceRTB()->textCursor().hasSelection())
        mdiForm()->setStatusPanel(StatusPanel::Line, QString::number(stats->CharacterPosition()) + QLatin1Char('/')
                                                         + QString::number(stats->LineNumber()));
}

void CDocumentManager::UpdateChars(CDocument *document)
{
    if (!document || !document->SourceRTB())
        throw objectNotSet();
    // A break shown where the file has none is no character of it.
    const qint64 count =
        documentCharacterCount(document->SourceRTB()->document()) - 2 * qint64(document->displayOnlyBreaks());
    mdiForm()->setStatusPanel(StatusPanel::Characters,
                              QStringLiteral("Characters: ") + QString::number(count) + QLatin1Char(' '));
}
