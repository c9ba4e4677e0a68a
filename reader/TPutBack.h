#pragma once
// The characters the reader put back, read again from the front before the
// page. A ring that keeps its room: the reader puts a character back and
// reads it again at nearly every tag, and a deque at the edge of one of its
// blocks takes and frees a block at each such turn.

#include <cstddef>
#include <vector>

class TPutBack
{
  public:
    // Walks the characters from the front; only reads them.
    class const_iterator
    {
      public:
        const_iterator(const TPutBack* ring, std::size_t index) : fRing(ring), fIndex(index) {}
        int operator*() const { return (*fRing)[fIndex]; }
        const_iterator& operator++()
        {
            ++fIndex;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return fIndex == other.fIndex; }
        bool operator!=(const const_iterator& other) const { return fIndex != other.fIndex; }

      private:
        const TPutBack* fRing;
        std::size_t fIndex;
    };

    bool empty() const { return fCount == 0; }
    std::size_t size() const { return fCount; }
    // The character i places from the front (i < size()).
    int operator[](std::size_t i) const { return fRing[(fHead + i) & (fRing.size() - 1)]; }
    // The next character to read again; not on an empty ring.
    int front() const { return fRing[fHead]; }
    void pop_front()
    {
        fHead = (fHead + 1) & (fRing.size() - 1);
        --fCount;
    }
    // Takes the count front characters away at once (count <= size()).
    void pop_front(std::size_t count)
    {
        fHead = (fHead + count) & (fRing.size() - 1);
        fCount -= count;
    }
    void push_front(int c)
    {
        if (fCount == fRing.size())
            Grow();
        fHead = (fHead + fRing.size() - 1) & (fRing.size() - 1);
        fRing[fHead] = c;
        ++fCount;
    }
    void push_back(int c)
    {
        if (fCount == fRing.size())
            Grow();
        fRing[(fHead + fCount) & (fRing.size() - 1)] = c;
        ++fCount;
    }
    void clear()
    {
        fHead = 0;
        fCount = 0;
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, fCount}; }

  private:
    // Twice the room (a power of two), the characters in order from place 0.
    void Grow()
    {
        std::vector<int> wider(fRing.empty() ? kFirstRoom : 2 * fRing.size());
        for (std::size_t i = 0; i < fCount; ++i)
            wider[i] = (*this)[i];
        fRing.swap(wider);
        fHead = 0;
    }

    static constexpr std::size_t kFirstRoom = 64;
    std::vector<int> fRing; // its size a power of two, or empty
    std::size_t fHead = 0;  // the place of the front character
    std::size_t fCount = 0;
};
