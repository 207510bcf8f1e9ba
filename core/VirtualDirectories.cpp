/*
 * Owns each mapping through a unique_ptr inside the vector. The reference Add returns therefore
 * keeps pointing at the same CVDir when later additions make the vector reallocate. Removing an
 * entry destroys its mapping. Failures are thrown as RuntimeError carrying the collection's error
 * numbers.
 */
#include "VirtualDirectories.h"

#include "RuntimeError.h"

namespace {

RuntimeError invalidCall()
{
    return RuntimeError(ErrNo::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace

CVDir &VirtualDirectories::Add(const QString &folder, const QString &address, const QString &key)
{
    // An empty key is never compared, so any number of unkeyed mappings can sit side by side.
    if (!key.isEmpty()) {
        for (const Entry &entry : m_entries)
            if (entry.key == key)
                throw RuntimeError(ErrNo::DuplicateKey, QStringLiteral("This key is already associated with an "
                                                                       "element of this collection"));
    }
    m_entries.push_back({key, std::make_unique<CVDir>(folder, address)});
    return *m_entries.back().dir;
}

void VirtualDirectories::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw invalidCall();
    // The mappings after this one each move down one position.
    m_entries.erase(m_entries.begin() + index);
}

void VirtualDirectories::Remove(const QString &key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // An empty key matches no entry, so removing by an empty key always throws.
        if (!key.isEmpty() && it->key == key) {
            m_entries.erase(it);
            return;
        }
    }
    throw invalidCall();
}

QList<CVDir *> VirtualDirectories::NewEnum() const
{
    QList<CVDir *> dirs;
    dirs.reserve(Count());
    for (const Entry &entry : m_entries)
        dirs.append(entry.dir.get());
    return dirs;
}
