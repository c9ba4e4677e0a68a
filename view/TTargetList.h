#pragma once
// The view's registry of target anchors, in the order they were added; one
// anchor may stand in it more than once. Adding, looking an anchor up and
// taking it out cost the same however many targets a page holds, so that
// reading or closing a page with many targets stays linear. The anchors are
// not owned.

#include <cstddef>
#include <unordered_map>
#include <vector>

class TStorageObjectAnchor;

class TTargetList
{
  public:
    void Add(TStorageObjectAnchor* anchor)
    {
        fSlots.emplace(anchor, fEntries.size());
        fEntries.push_back(anchor);
    }
    // Takes every entry of anchor out; false when there was none.
    bool Remove(const TStorageObjectAnchor* anchor)
    {
        const auto range = fSlots.equal_range(anchor);
        if (range.first == range.second)
            return false;
        for (auto it = range.first; it != range.second; ++it) {
            fEntries[it->second] = nullptr;
            ++fHoles;
        }
        fSlots.erase(range.first, range.second);
        if (fHoles > kMinHoles && fHoles * 2 > fEntries.size())
            Compact();
        return true;
    }
    bool Contains(const TStorageObjectAnchor* anchor) const { return fSlots.count(anchor) != 0; }
    std::size_t Count() const { return fEntries.size() - fHoles; }
    // Calls visit with every anchor, first added first (or last added first).
    template <typename TVisit> void ForEach(TVisit visit) const
    {
        for (TStorageObjectAnchor* anchor : fEntries)
            if (anchor != nullptr)
                visit(anchor);
    }
    template <typename TVisit> void ForEachBackwards(TVisit visit) const
    {
        for (auto it = fEntries.rbegin(); it != fEntries.rend(); ++it)
            if (*it != nullptr)
                visit(*it);
    }
    void Reserve(std::size_t count) { fEntries.reserve(count); }
    // The entries by position, null where one was taken out.
    const std::vector<TStorageObjectAnchor*>& Entries() const { return fEntries; }

  private:
    // Removed entries leave holes until they are as many as the anchors left.
    static constexpr std::size_t kMinHoles = 16;
    void Compact()
    {
        std::vector<TStorageObjectAnchor*> kept;
        kept.reserve(fEntries.size() - fHoles);
        fSlots.clear();
        for (TStorageObjectAnchor* anchor : fEntries)
            if (anchor != nullptr) {
                fSlots.emplace(anchor, kept.size());
                kept.push_back(anchor);
            }
        fEntries.swap(kept);
        fHoles = 0;
    }

    std::vector<TStorageObjectAnchor*> fEntries; // null where an entry was removed
    std::unordered_multimap<const TStorageObjectAnchor*, std::size_t> fSlots;
    std::size_t fHoles = 0;
};
